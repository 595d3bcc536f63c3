#include "archive/zip_name.h"

#include <zlib.h>

#include <optional>

#include "archive/member_name.h"
#include "platform/base/cp437.h"
#include "platform/base/unicode_text.h"

namespace arch {
namespace {

constexpr std::uint16_t kUtf8Flag = 1u << 11;
constexpr int kHostUnix = 3, kHostOsX = 19;

// The Unicode Path extra field: ID 7075h, a data size, a version (1), the CRC-32 of
// the header's stored name, and the name in UTF-8. A field whose CRC differs was
// written for another name (the archive was renamed in by a tool that knew no UTF-8)
// and is not used.
constexpr std::uint16_t kUnicodePathId = 0x7075;
constexpr std::size_t kExtraBlockHead = 4;
constexpr std::size_t kUnicodePathHead = 5;

std::optional<std::string_view> UnicodePath(std::string_view stored, Bytes extra) {
    std::size_t off = 0;
    while (Fits(extra, off, kExtraBlockHead)) {
        const std::uint16_t id = Le16(&extra[off]);
        const std::size_t length = Le16(&extra[off + 2]);
        const std::size_t data = off + kExtraBlockHead;
        if (!Fits(extra, data, length)) break;
        if (id == kUnicodePathId && length >= kUnicodePathHead && extra[data] == 1) {
            const auto crc = static_cast<std::uint32_t>(crc32(
                crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(stored.data()), static_cast<uInt>(stored.size())));
            if (crc != Le32(&extra[data + 1])) return std::nullopt;
            return TextAt(extra, data + kUnicodePathHead, length - kUnicodePathHead);
        }
        off = data + length;
    }
    return std::nullopt;
}

}  // namespace

std::string_view ZipNamesOf(const ZipStoredName& name, std::string& converted, std::string& longConverted,
                            std::string_view& longName) {
    const std::string_view stored = name.stored;  // held in registers, not read back
    // ASCII reads the same as CP437 and as UTF-8: only a Unicode Path field may name it
    // otherwise.
    const bool ascii = IsAscii(stored);
    if ((name.flags & kUtf8Flag) != 0) {
        longName = stored;
        if (ascii) return stored;
        Cp437NameFromUtf8Into(stored, converted);
        return converted;
    }
    if (const std::optional<std::string_view> unicode = UnicodePath(stored, name.extra)) {
        longName = *unicode;
        Cp437NameFromUtf8Into(*unicode, converted);
        return converted;
    }
    if (ascii) {
        longName = stored;
        return stored;
    }
    const int host = name.madeBy >> 8;
    const bool utf8 = (host == kHostUnix || host == kHostOsX) && plat::IsUtf8(stored);
    if (utf8) {
        longName = stored;
    } else {
        longConverted = plat::Cp437ToUtf8(stored);
        longName = longConverted;
    }
    if (host != kHostUnix && host != kHostOsX) return stored;
    Cp437NameInto(stored, converted);
    return converted;
}

}  // namespace arch
