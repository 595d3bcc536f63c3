#include "platform/terminal/key_decoder.h"

#include <string_view>

#include "platform/base/ascii_case.h"
#include "platform/base/cp437.h"
#include "platform/terminal/keyboard.h"

namespace plat {
namespace {

struct Sequence {
    std::string_view bytes;  // after the Esc, modifiers taken out
    std::uint8_t scan;
};

constexpr std::uint8_t kShiftTab = 0x0F;

// The brackets a terminal puts around pasted text once the program asks for them.
constexpr std::string_view kPasteStart = "[200~", kPasteEnd = "[201~";
constexpr std::size_t kLongestSequence = 16;

// CSI (Esc [), SS3 (Esc O) and the Linux console's Esc [ [ forms.
constexpr Sequence kSequences[] = {
    {"[A", scan::Up},   {"[B", scan::Down},  {"[C", scan::Right}, {"[D", scan::Left},  {"OA", scan::Up},
    {"OB", scan::Down}, {"OC", scan::Right}, {"OD", scan::Left},  {"[H", scan::Home},  {"[F", scan::End},
    {"OH", scan::Home}, {"OF", scan::End},   {"[1~", scan::Home}, {"[7~", scan::Home}, {"[4~", scan::End},
    {"[8~", scan::End}, {"[2~", scan::Ins},  {"[3~", scan::Del},  {"[5~", scan::PgUp}, {"[6~", scan::PgDn},
    {"OP", 0x3B},       {"OQ", 0x3C},        {"OR", 0x3D},        {"OS", 0x3E},        {"[P", 0x3B},
    {"[Q", 0x3C},       {"[R", 0x3D},        {"[S", 0x3E},        {"[11~", 0x3B},      {"[12~", 0x3C},
    {"[13~", 0x3D},     {"[14~", 0x3E},      {"[15~", 0x3F},      {"[17~", 0x40},      {"[18~", 0x41},
    {"[19~", 0x42},     {"[20~", 0x43},      {"[21~", scan::F10}, {"[[A", 0x3B},       {"[[B", 0x3C},
    {"[[C", 0x3D},      {"[[D", 0x3E},       {"[[E", 0x3F},       {"[Z", kShiftTab},
};

std::uint8_t LookUp(std::string_view seq) {
    for (const Sequence& s : kSequences)
        if (s.bytes == seq) return s.scan;
    return 0;
}

// "[1;5A" (Ctrl+Up) is "[A", "[3;2~" (Shift+Del) is "[3~": the PC keys the program
// reads have no modified forms, so the modifier is dropped.
std::string WithoutModifiers(const std::string& seq) {
    std::size_t semi = seq.find(';');
    if (semi == std::string::npos) return seq;
    std::string s = seq.substr(0, semi) + seq.back();
    if (s.size() == 3 && s[1] == '1' && s[2] != '~') s.erase(1, 1);
    return s;
}

bool IsLetter(int b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); }

// The PC scan code of a letter's key (Alt+letter); 0 for anything else.
std::uint8_t LetterScanCode(char letter) {
    // The letter keys row by row, as the PC keyboard numbers them.
    static constexpr std::uint8_t kScan[26] = {
        0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // A-M
        0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // N-Z
    };
    letter = plat::AsciiUpper(letter);
    if (letter < 'A' || letter > 'Z') return 0;
    return kScan[letter - 'A'];
}

}  // namespace

int KeyDecoder::Take(KeyByteSource& src, int timeoutMs) {
    if (pending_ >= 0) {
        int b = pending_;
        pending_ = -1;
        return b;
    }
    return src.Next(timeoutMs);
}

bool KeyDecoder::Decode(KeyByteSource& src, int timeoutMs, std::string& keys, std::string& pasted) {
    int b = Take(src, timeoutMs);
    if (b < 0) return false;
    if (inPaste_) {
        DecodePasted(src, b, pasted);
    } else if (b == 0x1B) {
        DecodeEscape(src, keys);
    } else if (b >= 0x80) {
        DecodeUtf8(src, static_cast<unsigned char>(b), keys);
    } else if (b == 0x7F) {
        keys += '\x08';  // DEL is Backspace, as ^H is
    } else if (b != 0) {
        keys += static_cast<char>(b);  // Ctrl+letter, Tab, Enter and ASCII as they come
    }
    // A NUL (Ctrl+Space) is dropped: it would read as the start of an extended key.
    return true;
}

void KeyDecoder::DecodeEscape(KeyByteSource& src, std::string& out) {
    int b = Take(src, kEscPauseMs);
    if (b < 0) {
        out += '\x1b';
        return;
    }
    if (b == '[' || b == 'O') {
        std::string seq(1, static_cast<char>(b));
        int c = Take(src, kEscPauseMs);
        if (c < 0) {
            if (b == 'O') out += std::string(1, '\0') + static_cast<char>(LetterScanCode('O'));
            return;  // Esc [ cut short: nothing
        }
        if (c < 0x20 || c > 0x7E) {  // Esc [ or Esc O followed by a key of its own
            if (b == 'O') out += std::string(1, '\0') + static_cast<char>(LetterScanCode('O'));
            pending_ = c;
            return;
        }
        seq += static_cast<char>(c);
        if (b == '[' && c == '[') {  // Linux console F1-F5: Esc [ [ letter
            int d = Take(src, kEscPauseMs);
            if (d < 0) return;
            seq += static_cast<char>(d);
        } else if (b == '[') {
            // Parameters and intermediates until the final byte.
            while (c >= 0x20 && c <= 0x3F && seq.size() < kLongestSequence) {
                c = Take(src, kEscPauseMs);
                if (c < 0) return;
                if (c < 0x20 || c > 0x7E) {  // not part of a sequence: a key of its own
                    pending_ = c;
                    return;
                }
                seq += static_cast<char>(c);
            }
        }
        if (seq == kPasteStart) {
            inPaste_ = true;
            return;
        }
        std::uint8_t scan = LookUp(WithoutModifiers(seq));
        if (scan != 0) out += std::string(1, '\0') + static_cast<char>(scan);
        return;
    }
    if (IsLetter(b)) {
        out += std::string(1, '\0') + static_cast<char>(LetterScanCode(static_cast<char>(b)));
        return;
    }
    // Esc then another key (Esc Esc, Esc 1): Esc now, the other key next.
    out += '\x1b';
    pending_ = b;
}

void KeyDecoder::DecodePasted(KeyByteSource& src, int b, std::string& pasted) {
    if (b == 0x1B) {
        // The end of the paste, or a control sequence inside it: dropped either way.
        std::string seq;
        int c = Take(src, kEscPauseMs);
        if (c != '[') {
            if (c >= 0) pending_ = c;
            return;
        }
        seq += '[';
        do {
            c = Take(src, kEscPauseMs);
            if (c < 0) return;
            seq += static_cast<char>(c);
        } while (c >= 0x20 && c <= 0x3F && seq.size() < kLongestSequence);
        if (seq == kPasteEnd) inPaste_ = pasteCut_ = false;
        return;
    }
    if (b == '\r' || b == '\n') {
        pasteCut_ = true;
        return;
    }
    std::string text;
    if (b >= 0x80)
        DecodeUtf8(src, static_cast<unsigned char>(b), text);
    else if (b >= 0x20 && b != 0x7F)
        text += static_cast<char>(b);
    if (!pasteCut_) pasted += text;
}

void KeyDecoder::DecodeUtf8(KeyByteSource& src, unsigned char lead, std::string& out) {
    int len = lead >= 0xC2 && lead <= 0xDF   ? 2
              : lead >= 0xE0 && lead <= 0xEF ? 3
              : lead >= 0xF0 && lead <= 0xF4 ? 4
                                             : 0;
    if (len == 0) return;  // a stray continuation byte or an impossible lead
    char32_t ch = lead & (0x7F >> len);
    for (int i = 1; i < len; ++i) {
        int b = Take(src, kEscPauseMs);
        if (b < 0) return;
        if ((b & 0xC0) != 0x80) {
            pending_ = b;
            return;
        }
        ch = (ch << 6) | static_cast<char32_t>(b & 0x3F);
    }
    bool overlong = (len == 3 && ch < 0x800) || (len == 4 && ch < 0x10000);
    if (overlong || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return;
    int code = UnicodeToCp437(ch);
    // The glyphs of the control codes are not typed as text: they would act as keys.
    if (code >= 0x20 && code != 0x7F) out += static_cast<char>(code);
}

}  // namespace plat
