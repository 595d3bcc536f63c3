/*
 * Replaces control characters in outside text with "_" in one pass from left to right. Each step
 * takes an ASCII byte, a whole UTF-8 sequence or a single stray byte, and moves on by exactly that
 * much.
 */
#include "platform/base/printable_text.h"

namespace plat {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the UTF-8 sequence at the start of text, or 0 when none starts there.
std::size_t SequenceLength(std::string_view text) {
    // Reads text[0] unchecked, so text must not be empty; the loop in Printable calls this with at
    // least one byte left.
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if (!IsContinuation(static_cast<unsigned char>(text[i]))) return 0;
    return length;
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            shown += c < 32 || c == 127 ? '_' : static_cast<char>(c);
            ++i;
            continue;
        }
        const std::size_t length = SequenceLength(text.substr(i));
        if (length == 0) {  // a byte outside UTF-8: only 0x80-0x9F act as controls
            // For E2 80 at the end of the text, E2 stays as a stray byte, then 80 is looked at
            // alone and becomes "_".
            shown += c <= 0x9F ? '_' : static_cast<char>(c);
            ++i;
        } else if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {  // U+0080-U+009F
            shown += '_';
            i += 2;
        } else {
            // Copied whole, because continuation bytes may lie in 0x80-0x9F: in E2 80 A6 the 80 is
            // part of a letter or sign, not a control.
            shown.append(text.substr(i, length));
            i += length;
        }
    }
    return shown;
}

}  // namespace plat
