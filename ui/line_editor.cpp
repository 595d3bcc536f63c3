#include "ui/line_editor.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/terminal/keyboard.h"
#include "platform/terminal/video.h"
#include "ui/keys.h"
#include "ui/palette.h"
#include "ui/toolkit.h"

namespace {

constexpr int kRow = 40;  // characters per row of the field

// One edit in progress. The text is rebuilt from the two row buffers after every key;
// positions outside the text give empty pieces instead of failing.
struct Edit {
    explicit Edit(const ColorSet& palette) : colors(palette) {}

    const ColorSet& colors;
    std::string text;
    int maxLen = 0;
    std::uint8_t attr = 0x07;  // a single-row field's colours
    int c0 = 1, r0 = 1;        // the field's origin on the screen
    int l = 0, k = 0;          // row and column of the edit position
    std::string line1, line2;

    bool TwoRows() const { return maxLen > kRow; }

    // Characters from..to of the text, counted from 1.
    std::string Chars(int from, int to) const {
        if (from < 1) from = 1;
        if (to > static_cast<int>(text.size())) to = static_cast<int>(text.size());
        if (from > to) return {};
        return text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
    }
};

void Draw(const Edit& e) {
    HideCursor();
    if (e.TwoRows()) {
        auto attr = Attr(Color(e.colors, WindowBackground), Color(e.colors, WindowText) ^ 8);
        plat::WriteDirect(e.c0, e.r0, e.line1 + " ", attr);
        plat::WriteDirect(e.c0, e.r0 + 1, e.line2 + " ", attr);
    } else {
        plat::WriteDirect(e.c0, e.r0, e.line1, e.attr);
        if (static_cast<int>(e.line1.size()) < e.maxLen)
            plat::WriteDirect(e.c0 + static_cast<int>(e.line1.size()), e.r0, " ", e.attr);
    }
    ShowCursor();
    plat::GotoXY(e.c0 + e.k, e.r0 + e.l);
}

// Removes the character at column k of the current row; the rest of the text,
// the second row included, moves one place to the left.
void DeleteAt(Edit& e, int k) {
    if (e.l == 0)
        e.line1 = e.Chars(1, k) + e.Chars(k + 2, kRow);
    else
        e.line2 = e.Chars(kRow + 1, kRow + k) + e.Chars(kRow + k + 2, 2 * kRow);
}

void End(Edit& e) {
    int p = static_cast<int>(e.text.find_last_not_of(' ') + 1);  // npos + 1 is 0
    if (p == 2 * kRow || (p == kRow && !e.TwoRows())) {
        e.k = kRow - 1;
        e.l = e.TwoRows() ? 1 : 0;
    } else {
        e.k = p % kRow;
        e.l = p / kRow;
    }
}

void Clear(Edit& e) {
    e.k = 0;
    e.l = 0;
    e.line1.clear();
    e.line2.clear();
    if (e.TwoRows())
        ClearArea(e.colors, e.c0 - 1, e.r0, e.c0 + kRow - 1, e.r0 + 1, WindowBackground);
    else
        plat::WriteDirect(e.c0, e.r0, std::string(static_cast<std::size_t>(e.maxLen), ' '), e.attr);
    e.text.clear();
}

void Backspace(Edit& e) {
    std::size_t before = e.text.size();
    if (e.l == 1 && e.k == 0) {
        e.l = 0;
        e.k = kRow - 1;
        if (e.line1.size() >= static_cast<std::size_t>(kRow)) e.line1.erase(kRow - 1, 1);
    } else if (e.k > 0) {
        --e.k;
        DeleteAt(e, e.k);
    }
    if (e.l == 0 && e.k == 0 && before < 2) {
        e.text.clear();
        e.line1.clear();
        e.line2.clear();
    }
}

// The characters a key inserts: every CP437 character but the control codes and 127
// (extended keys come apart, as 0 and a scan code); any other key does nothing.
bool Inserted(unsigned char c) { return c >= 32 && c != 127; }

// Always insert mode: what is pushed off the end of a row moves on, and what is
// pushed off the end of the field is lost.
void Insert(Edit& e, char ch) {
    if (e.l == 0) {
        e.line1 = e.Chars(1, e.k) + ch + e.Chars(e.k + 1, kRow - 1);
        e.line2 = e.Chars(kRow, 2 * kRow);
    } else {
        e.line2 = e.Chars(kRow + 1, kRow + e.k) + ch + e.Chars(kRow + e.k + 1, 2 * kRow - 1);
    }
    ++e.k;
}

void Rebuild(Edit& e) {
    auto fill = [](std::string& s, int n) {
        if (static_cast<int>(s.size()) < n) s.resize(static_cast<std::size_t>(n), ' ');
    };
    if (e.l == 0) {
        fill(e.line1, e.k);
    } else {
        fill(e.line1, kRow);
        fill(e.line2, e.k);
    }
    e.text = e.line1 + e.line2;
    if (e.text.size() > std::size_t{2} * kRow) e.text.resize(std::size_t{2} * kRow);
    if (static_cast<int>(e.text.size()) > e.maxLen) e.text.resize(static_cast<std::size_t>(e.maxLen));
    if (e.k >= e.maxLen) e.k = e.maxLen - 1;
    if (e.l == 0 && e.k == kRow) {
        e.l = 1;
        e.k = 0;
    }
    if (e.l == 1 && e.k == -1) {
        e.l = 0;
        e.k = kRow - 1;
    }
    if (e.k < 0) e.k = 0;
    if (e.k > kRow - 1) e.k = kRow - 1;
    if (!e.TwoRows()) e.l = 0;
}

// Acts on an extended key; returns how the edit ends, if it does.
std::optional<EditEnd> ExtendedKey(Edit& e, std::uint8_t scan) {
    switch (scan) {
        case plat::scan::Left: --e.k; break;
        case plat::scan::Right: ++e.k; break;
        case plat::scan::Up: e.l = 0; break;
        case plat::scan::Down: e.l = 1; break;
        case plat::scan::Home:
            e.k = 0;
            e.l = 0;
            break;
        case plat::scan::End: End(e); break;
        case plat::scan::PgUp: return EditEnd::PgUp;
        case plat::scan::PgDn: return EditEnd::PgDn;
        case plat::scan::Del: DeleteAt(e, e.k); break;
        case plat::scan::AltC: Clear(e); break;
        default: break;
    }
    return std::nullopt;
}

// The control keys that end an edit.
std::optional<EditEnd> EndingKey(char ch) {
    switch (ch) {
        case key::CtrlA: return EditEnd::PgUp;
        case key::CtrlB: return EditEnd::PgDn;
        case key::Enter: return EditEnd::Enter;
        case key::Esc: return EditEnd::Esc;
        default: return std::nullopt;
    }
}

// The last cell of the field holds a character: an insert would push it out.
bool Full(const Edit& e) {
    const int room = e.TwoRows() ? std::min(e.maxLen, 2 * kRow) : std::min(e.maxLen, kRow);
    const std::size_t used = e.text.find_last_not_of(' ') + 1;  // npos + 1 is 0
    return static_cast<int>(used) >= room;
}

// GetKey for a text field. Typed keys already waiting when the field opens came with
// the key that opened it: they are type-ahead and dropped, as GetKey drops them. From
// then on every key is the field's own: a terminal or an SSH link often delivers
// several keys, or a whole typed path, in one piece. A paste is never type-ahead.
class FieldKeys {
public:
    plat::FieldKey Next() {
        if (first_) {
            first_ = false;
            while (plat::FieldKeyWaiting()) {
                plat::FieldKey k = plat::ReadFieldKey();
                if (k.pasted) return k;
            }
        }
        return plat::ReadFieldKey();
    }

private:
    bool first_ = true;
};

}  // namespace

EditEnd EditLine(const ColorSet& colors, Str80& text, int maxLen, std::uint8_t attr) {
    Edit e(colors);
    e.text = text.str();
    e.maxLen = maxLen;
    e.attr = attr;
    e.c0 = plat::CursorCol();
    e.r0 = plat::CursorRow();
    std::optional<EditEnd> end;
    FieldKeys keys;
    do {
        e.line1 = e.Chars(1, kRow);
        e.line2 = e.Chars(kRow + 1, 2 * kRow);
        Draw(e);
        plat::FieldKey typed = keys.Next();
        char ch = typed.ch;
        auto c = static_cast<unsigned char>(ch);
        if (typed.pasted) {
            // A paste never ends the edit, and it fills the field without pushing out
            // what is in it: the rest of a paste too long for the field is dropped.
            if (Inserted(c) && !Full(e)) Insert(e, ch);
        } else if (ch == key::Extended) {
            end = ExtendedKey(e, static_cast<std::uint8_t>(plat::ReadKey()));
        } else if (ch == key::Backspace) {
            Backspace(e);
        } else if (Inserted(c)) {
            Insert(e, ch);
        } else {
            end = EndingKey(ch);
        }
        Rebuild(e);
    } while (!end);
    if (*end != EditEnd::Esc) text = std::string_view(e.text);
    HideCursor();
    return *end;
}
