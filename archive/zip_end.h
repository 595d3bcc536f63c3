// Where a ZIP archive's central directory lies, as its end records tell: the end of
// central directory record in the file's tail, the ZIP64 end record when a locator
// points to it, and the bytes a self-extractor put in front of the archive.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "archive/lister.h"

namespace arch {

inline constexpr std::string_view kZipEndSignature("PK\x05\x06", 4);
inline constexpr std::string_view kZipCentralSignature("PK\x01\x02", 4);
// The end record's bytes up to its comment length, kept behind the central directory.
inline constexpr std::size_t kZipEndCopied = 20;

struct ZipCentralDirectory {
    std::uint64_t pos = 0;  // in the file, the bytes in front of the archive counted
    std::uint64_t size = 0;
    // Bytes in front of the archive (a self-extractor's), to be added to the offsets
    // the headers state.
    std::uint64_t prefix = 0;
    std::array<std::uint8_t, kZipEndCopied> endRecord{};
};

// Nothing when the file is shorter than 46 bytes, no end record lies in its last
// 65,557 bytes (a record with the longest comment), the archive spans several disks,
// the directory does not lie inside the file, or a read fails.
std::optional<ZipCentralDirectory> FindZipCentralDirectory(ByteSource& source);

}  // namespace arch
