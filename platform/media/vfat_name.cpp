/*
 * Rebuilds a long name from directory slots fed in disk order and decodes it to UTF-8. Add starts
 * a set at a slot flagged as the last part and counts next_ down to 0; TakeFor accepts the set
 * only when it is whole and its checksum fits the 8.3 entry. TakeFor clears the set either way, so
 * one object can serve a whole directory.
 */
#include "platform/media/vfat_name.h"

#include "platform/base/cp437.h"

namespace plat::fat {
namespace {

constexpr std::uint8_t kLastPart = 0x40;
constexpr std::uint8_t kPartNumber = 0x1F;
constexpr unsigned kCharsPerPart = 13;
constexpr unsigned kCharOffsets[kCharsPerPart] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
constexpr std::size_t kOffChecksum = 13;

}  // namespace

std::uint8_t ShortNameChecksum(const std::uint8_t* name11) {
    std::uint8_t sum = 0;
    // The 8-bit sum is rotated right by one before each byte is added, modulo 256: 01h turns into
    // 80h.
    for (int i = 0; i < 11; ++i) sum = static_cast<std::uint8_t>(((sum & 1) << 7) + (sum >> 1) + name11[i]);
    return sum;
}

void LongNameParts::Add(const std::uint8_t* slot) {
    const unsigned number = slot[0] & kPartNumber;
    if ((slot[0] & kLastPart) != 0) {
        parts_.clear();
        count_ = number;
        next_ = number;
        checksum_ = slot[kOffChecksum];
    } else if (next_ == 0 || number != next_ || slot[kOffChecksum] != checksum_) {
        Reset();  // out of order: an orphan, and what came before it is one too
        return;
    }
    if (number == 0) {
        Reset();
        return;
    }
    for (unsigned off : kCharOffsets) parts_.push_back(static_cast<char16_t>(slot[off] | slot[off + 1] << 8));
    --next_;
}

std::string LongNameParts::TakeFor(const std::uint8_t* entrySlot) {
    std::string name;
    const bool whole = !parts_.empty() && next_ == 0 && parts_.size() == std::size_t{count_} * kCharsPerPart;
    if (whole && ShortNameChecksum(entrySlot) == checksum_) {
        // The parts came last first: part n holds characters 13(n-1)+1 on.
        std::u16string text;
        // With count_ 2, part 2 lies at 0 to 12 and part 1 at 13 to 25, so p runs 1, 0.
        for (unsigned p = count_; p-- > 0;) text.append(parts_.data() + std::size_t{p} * kCharsPerPart, kCharsPerPart);
        for (std::size_t i = 0; i < text.size(); ++i) {
            char32_t c = text[i];
            if (c == 0 || c == 0xFFFF) break;  // the name ends; 0xFFFF pads the rest
            // The pair D83Dh DE00h gives 10000h + F400h + 200h = 1F600h.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
                c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
            else if (c >= 0xD800 && c <= 0xDFFF)
                c = 0xFFFD;  // half a pair
            AppendUtf8(c, name);
        }
    }
    Reset();
    return name;
}

}  // namespace plat::fat
