#include "archive/zip_end.h"

#include <algorithm>
#include <vector>

#include "archive/le_bytes.h"
#include "archive/read_full.h"

namespace arch {

namespace {

// End of central directory record (little-endian):
//
//   0              4        6        8        10       12          16          20       22
//  +--------------+--------+--------+--------+--------+-----------+-----------+--------+--------
//  | "PK" 05h 06h | this   | CD     | CD     | total  | CD size   | CD offset | comment| comment
//  |              | disk   | disk   | here   | entries| (4)       | (4)       | len (2)| ...
//  +--------------+--------+--------+--------+--------+-----------+-----------+--------+--------
constexpr std::size_t kEndOffThisDisk = 4;
constexpr std::size_t kEndOffDirSize = 12;
constexpr std::size_t kEndOffDirOffset = 16;
constexpr std::size_t kEndOffCommentLength = 20;
constexpr std::size_t kEndRecordSize = 22;
constexpr std::uint64_t kTailSize = kEndRecordSize + 65535;
constexpr std::uint64_t kMinFileSize = 46;  // a shorter file is turned away

// ZIP64 end of central directory locator, right before the end record:
//
//   0              4             8                    16           20
//  +--------------+-------------+--------------------+------------+
//  | "PK" 06h 07h | disk of the | ZIP64 end record   | total      |
//  |              | record (4)  | offset (8)         | disks (4)  |
//  +--------------+-------------+--------------------+------------+
constexpr std::string_view kLocatorSignature("PK\x06\x07", 4);
constexpr std::size_t kLocatorOffRecord = 8;
constexpr std::size_t kLocatorSize = 20;

// ZIP64 end of central directory record, 56 bytes before any extensible data:
//
//   0              4             12     14     16          20        24         32         40         48         56
//  +--------------+-------------+------+------+-----------+---------+----------+----------+----------+----------+
//  | "PK" 06h 06h | record size | made | need | this disk | CD disk | CD here  | total    | CD size  | CD offset|
//  |              | (8)         | by   | ed   | (4)       | (4)     | (8)      | (8)      | (8)      | (8)      |
//  +--------------+-------------+------+------+-----------+---------+----------+----------+----------+----------+
constexpr std::string_view kZip64EndSignature("PK\x06\x06", 4);
constexpr std::size_t kZip64OffThisDisk = 16;
constexpr std::size_t kZip64OffDirSize = 40;
constexpr std::size_t kZip64OffDirOffset = 48;
constexpr std::size_t kZip64EndSize = 56;

// What the end records say of the central directory.
struct DirectoryEnd {
    std::uint32_t thisDisk = 0;
    std::uint64_t size = 0;
    std::uint64_t statedOffset = 0;  // from the start of the archive
    std::uint64_t endsAt = 0;        // where the record after the directory lies in the file
};

bool SignatureAt(ByteSource& source, std::uint64_t pos, std::string_view sig) {
    std::vector<std::uint8_t> buf(sig.size());
    return ReadFull(source, pos, buf) && HasBytesAt(buf, 0, sig);
}

// Where the end record starts in the tail, or nothing. Searched from the end, so that
// a stored ZIP member in the tail (with an end record of its own) is passed over; a
// record whose comment length reaches exactly the end of the file is preferred.
std::optional<std::size_t> FindEndRecord(Bytes tail) {
    std::optional<std::size_t> last;
    for (std::size_t i = tail.size(); i-- > 0;) {
        if (!HasBytesAt(tail, i, kZipEndSignature) || !Fits(tail, i, kZipEndCopied)) continue;
        if (!last) last = i;
        if (Fits(tail, i, kEndRecordSize) && tail.size() - i - kEndRecordSize == Le16(&tail[i + kEndOffCommentLength]))
            return i;
    }
    return last;
}

// The ZIP64 end record that a locator before the end record at endPos points to: where
// the locator says, or, with bytes in front of the archive, right before the locator.
std::optional<DirectoryEnd> ReadZip64End(ByteSource& source, std::uint64_t endPos) {
    std::vector<std::uint8_t> buf(kLocatorSize);
    if (endPos < kLocatorSize || !ReadFull(source, endPos - kLocatorSize, buf) ||
        !HasBytesAt(buf, 0, kLocatorSignature))
        return std::nullopt;
    const std::uint64_t locatorPos = endPos - kLocatorSize;
    std::vector<std::uint64_t> candidates{Le64(&buf[kLocatorOffRecord])};
    if (locatorPos >= kZip64EndSize) candidates.push_back(locatorPos - kZip64EndSize);
    for (std::uint64_t at : candidates) {
        buf.resize(kZip64EndSize);
        if (!ReadFull(source, at, buf) || !HasBytesAt(buf, 0, kZip64EndSignature)) continue;
        return DirectoryEnd{Le32(&buf[kZip64OffThisDisk]), Le64(&buf[kZip64OffDirSize]), Le64(&buf[kZip64OffDirOffset]),
                            at};
    }
    return std::nullopt;
}

// Where the directory lies in the file. It ends where the record after it starts, so
// the bytes in front of the archive show as a gap between the stated offset and that
// start; unzip shifts the offset by the gap when a central header lies there. A stated
// offset beyond that start is left as it is (and is turned away when outside the file).
std::uint64_t DirectoryPos(ByteSource& source, const DirectoryEnd& end) {
    if (end.size > end.endsAt) return end.statedOffset;
    const std::uint64_t start = end.endsAt - end.size;
    if (start <= end.statedOffset) return end.statedOffset;
    if (end.size == 0 || SignatureAt(source, start, kZipCentralSignature)) return start;
    return end.statedOffset;
}

}  // namespace

std::optional<ZipCentralDirectory> FindZipCentralDirectory(ByteSource& source) {
    const std::uint64_t fileSize = source.Size();
    if (fileSize < kMinFileSize) return std::nullopt;
    const std::uint64_t tailLength = std::min(fileSize, kTailSize);
    std::vector<std::uint8_t> tail(static_cast<std::size_t>(tailLength));
    if (!ReadFull(source, fileSize - tailLength, tail)) return std::nullopt;
    const std::optional<std::size_t> at = FindEndRecord(tail);
    if (!at) return std::nullopt;

    ZipCentralDirectory cd;
    std::copy_n(tail.begin() + static_cast<std::ptrdiff_t>(*at), kZipEndCopied, cd.endRecord.begin());
    const std::uint8_t* e = cd.endRecord.data();
    const std::uint64_t endPos = fileSize - tailLength + *at;
    DirectoryEnd end{Le16(e + kEndOffThisDisk), Le32(e + kEndOffDirSize), Le32(e + kEndOffDirOffset), endPos};
    if (std::optional<DirectoryEnd> end64 = ReadZip64End(source, endPos)) end = *end64;
    if (end.thisDisk != 0) return std::nullopt;  // a multi-disk archive

    cd.pos = DirectoryPos(source, end);
    cd.size = end.size;
    cd.prefix = cd.pos > end.statedOffset ? cd.pos - end.statedOffset : 0;
    if (cd.pos > fileSize || cd.size > fileSize - cd.pos) return std::nullopt;
    return cd;
}

}  // namespace arch
