/*
 * Gathers a name part by part from a system use area and the continuation areas it leads to.
 * RockRidgeName passes the area in memory to ReadArea, then loads the continuation area that call
 * returned and passes it on with the same name and done, so parts add up across areas. Damage ends
 * the walk and the parts gathered so far are returned. SuspSkip works apart from this;
 * RockRidgeName skips nothing itself, so its area must already start after the skipped bytes.
 */
#include "platform/media/iso_rock_ridge.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/media/fat_image.h"

namespace plat::iso {
namespace {

using fat::Le32;

constexpr std::size_t kSignature = 0, kEntryLength = 2, kHeader = 4;
constexpr std::size_t kNmFlags = 4, kNmName = 5;
constexpr std::size_t kCeBlock = 4, kCeOffset = 12, kCeLength = 20, kCeBytes = 28;
constexpr std::size_t kSpCheck = 4, kSpSkip = 6, kSpBytes = 7;
constexpr std::uint8_t kNmContinues = 0x01, kNmDot = 0x02, kNmDotDot = 0x04;
// A disc whose continuation areas point on and on (or back) is damaged.
constexpr int kMaxContinuations = 8;

bool Is(const std::uint8_t* e, std::string_view sig) {
    return e[kSignature] == static_cast<std::uint8_t>(sig[0]) && e[kSignature + 1] == static_cast<std::uint8_t>(sig[1]);
}

struct Continuation {
    std::uint64_t offset = 0;
    std::size_t bytes = 0;
};

// Appends the NM parts of one area to name; the continuation area it names, if any.
// done becomes true once an NM part without the "goes on" flag was read.
std::optional<Continuation> ReadArea(const std::uint8_t* area, std::size_t bytes, std::uint32_t blockBytes,
                                     std::string& name, bool& done) {
    std::optional<Continuation> next;
    for (std::size_t at = 0; at + kHeader <= bytes;) {
        const std::uint8_t* e = area + at;
        std::size_t len = e[kEntryLength];
        // A length of at least 4 keeps the loop moving, and the loop condition keeps bytes - at
        // from wrapping.
        if (len < kHeader || len > bytes - at || Is(e, "ST")) break;
        if (Is(e, "NM") && len >= kNmName && !done) {
            std::uint8_t flags = e[kNmFlags];
            if ((flags & (kNmDot | kNmDotDot)) == 0) {
                // name never exceeds the bound, so this cannot wrap. Once it is full, parts add
                // nothing but their flags still set done.
                std::size_t room = kMaxRockRidgeName - name.size();
                std::size_t n = std::min(len - kNmName, room);
                name.append(reinterpret_cast<const char*>(e + kNmName), n);
                done = (flags & kNmContinues) == 0;
            }
        } else if (Is(e, "CE") && len >= kCeBytes) {
            std::uint32_t offset = Le32(e + kCeOffset), length = Le32(e + kCeLength);
            // An area lies within one block.
            if (offset < blockBytes && length <= blockBytes - offset && length > 0) {
                // Widened before multiplying, as a high block number would overflow 32 bits. Block
                // 1, offset 16 with blocks of 512 gives byte 528. A later CE in the same area
                // replaces this one.
                next = Continuation{std::uint64_t{Le32(e + kCeBlock)} * blockBytes + offset, length};
            }
        }
        at += len;
    }
    return next;
}

}  // namespace

std::optional<std::uint8_t> SuspSkip(const std::uint8_t* area, std::size_t bytes) {
    // The size is tested first, so a short area is not read past its end.
    if (bytes < kSpBytes || !Is(area, "SP") || area[kEntryLength] < kSpBytes || area[kSpCheck] != 0xBE ||
        area[kSpCheck + 1] != 0xEF) {
        return std::nullopt;
    }
    return area[kSpSkip];
}

std::string RockRidgeName(fat::ImageIo& io, std::uint32_t blockBytes, const std::uint8_t* area, std::size_t bytes) {
    std::string name;
    bool done = false;
    std::optional<Continuation> next = ReadArea(area, bytes, blockBytes, name, done);
    std::vector<std::uint8_t> more;
    for (int hops = 0; next && !done && hops < kMaxContinuations; ++hops) {
        more.resize(next->bytes);
        // Comparing the offset with the size first keeps the subtraction from wrapping.
        if (next->offset >= io.Size() || io.Size() - next->offset < more.size() ||
            Failed(io.ReadAt(next->offset, more.data(), more.size()))) {
            break;
        }
        next = ReadArea(more.data(), more.size(), blockBytes, name, done);
    }
    return name;
}

}  // namespace plat::iso
