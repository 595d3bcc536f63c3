// What the three archive readers share: the archive node under the volume, member
// nodes, their memory thresholds and their messages.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/pstring.h"

struct CatalogNode;

namespace arch {

// Free heap needed before an archive is taken on, and before each member.
constexpr std::int64_t kArchiveReserve = 5000;
constexpr std::int64_t kMemberReserve = 81;

inline constexpr std::string_view kCorruptedArchive = "*** CORRUPTED ARCHIVE ***";

// The archive node (path text path + "\" + name), shown on the reading box's
// "Directory: " line and inserted under the volume.
CatalogNode* AddArchiveNode(CatalogNode* volume, const Str80& path, std::string_view name);

// A member node, not yet inserted: the stored name cut to 12 characters, with the
// bytes that would break a catalog file line (CR, LF, ^Z) shown as "_".
CatalogNode* NewMember(std::string_view storedName, std::uint8_t attr, std::uint32_t size,
                       std::uint16_t date);

// "ERROR - contents of NAME not cataloged", waiting for a key.
void ShowNotCataloged(std::string_view name);

}  // namespace arch
