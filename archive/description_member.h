// The description an archive carries inside it: a FILE_ID.DIZ (or else a DESC.SDI) at
// its root, decompressed, for the kinds whose members can be decompressed (ZIP through
// zlib; LZH and the libarchive kinds through libarchive), as their rows in
// archive/archive_kind.cpp say.
// What is read is bounded, so that a damaged or hostile archive costs little.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "archive/archive_kind.h"
#include "archive/lister.h"

namespace arch {

// A description member packed larger than this is passed over; more than this of its
// unpacked bytes is never kept.
inline constexpr std::size_t kMaxDescriptionPacked = 64 * 1024;
inline constexpr std::size_t kMaxDescriptionBytes = 64 * 1024;

// How well a stored member name names a description: FILE_ID.DIZ first, DESC.SDI
// second, in any case and at the archive's root only; nothing for other names.
std::optional<int> DescriptionRank(std::string_view storedName);

// The description member's bytes, or nothing when there is none, it cannot be read or
// the kind gives none (its row's description reader).
std::optional<std::string> ReadDescriptionMember(const ArchiveKind& kind, ByteSource& source);
std::optional<std::string> ReadZipDescription(ByteSource& source);
std::optional<std::string> ReadLibarchiveDescription(ByteSource& source);

}  // namespace arch
