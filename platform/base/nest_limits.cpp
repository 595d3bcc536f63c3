/*
 * Reads the two nesting limits from the environment as strict decimal numbers and keeps them in
 * one process-wide record. Both values are parsed before the record is replaced, so a bad one
 * leaves the limits in force as they were.
 */
#include "platform/base/nest_limits.h"

#include <cstdlib>

namespace plat {
namespace {

NestLimits gLimits;

constexpr std::uint64_t kMaxDepth = 3;
constexpr std::uint64_t kMaxBytes = (1ULL << 63) - 1;

}  // namespace

const NestLimits& CurrentNestLimits() { return gLimits; }
void SetNestLimits(const NestLimits& limits) { gLimits = limits; }

std::optional<std::uint64_t> ParseLimit(const char* value, std::uint64_t max, std::uint64_t fallback) {
    if (value == nullptr || *value == '\0') return fallback;
    std::uint64_t number = 0;
    for (const char* p = value; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(*p - '0');
        // Tested before multiplying, so number never passes max or wraps. The digit comes first
        // because max - digit would wrap below zero: with max 3, "4" stops there, and "10" stops
        // at its 0, as 1 > (3 - 0) / 10.
        if (digit > max || number > (max - digit) / 10) return std::nullopt;
        number = number * 10 + digit;
    }
    return number;
}

bool NestLimitsFromEnvironment(std::string& error) {
    // Fresh defaults, not gLimits: an unset variable brings back the built-in value whatever was
    // set before.
    const NestLimits defaults;
    const std::optional<std::uint64_t> depth =
        ParseLimit(std::getenv("DEXLO_NEST_DEPTH"), kMaxDepth, static_cast<std::uint64_t>(defaults.depth));
    if (!depth) {
        error = "DEXLO_NEST_DEPTH must be a number from 0 to 3";
        return false;
    }
    const std::optional<std::uint64_t> bytes = ParseLimit(std::getenv("DEXLO_NEST_BYTES"), kMaxBytes, defaults.bytes);
    if (!bytes) {
        error = "DEXLO_NEST_BYTES must be a number of bytes from 0 to 9223372036854775807";
        return false;
    }
    SetNestLimits(NestLimits{static_cast<int>(*depth), *bytes});
    return true;
}

}  // namespace plat
