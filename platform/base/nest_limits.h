// How deep Dexlo enters images and archives found inside others, and how large a
// member it decompresses to do so: DEXLO_NEST_DEPTH and DEXLO_NEST_BYTES.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace plat {

struct NestLimits {
    // Levels of archives and images entered: 0 none, 1 the archives and image files
    // of the volume, 2 and 3 what those hold in turn.
    int depth = 3;
    // The most a member may hold once decompressed to be entered.
    std::uint64_t bytes = 9ULL << 30;
};

// What a decompressed member may keep in memory before the rest goes to a temp file.
constexpr std::uint64_t kNestMemoryBytes = 64ULL << 20;
// The first bytes of a member entered as an image that must show a medium (the
// probes of the image kinds whose marks lie there) before the rest is decompressed.
constexpr std::uint64_t kMemberHeadBytes = 64ULL << 10;

// The limits in force (start-up sets them; tests too).
const NestLimits& CurrentNestLimits();
void SetNestLimits(const NestLimits& limits);

// A variable's value as a number from 0 to max (unset or empty: the fallback); none
// for anything else.
std::optional<std::uint64_t> ParseLimit(const char* value, std::uint64_t max, std::uint64_t fallback);

// Reads DEXLO_NEST_DEPTH and DEXLO_NEST_BYTES; false with a message for a bad value.
bool NestLimitsFromEnvironment(std::string& error);

}  // namespace plat
