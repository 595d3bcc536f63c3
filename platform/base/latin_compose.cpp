/*
 * Turns a base letter and a combining mark into the single Latin-1 letter they form, by a linear
 * search of a constant table. Each row holds one pair and its letter, and a pair without a row
 * gives 0, which is no letter in the table.
 */
#include "platform/base/latin_compose.h"

namespace plat {
namespace {

struct Composed {
    char16_t base, mark, letter;
};

constexpr char16_t kGrave = 0x300, kAcute = 0x301, kCircumflex = 0x302, kTilde = 0x303;
constexpr char16_t kDiaeresis = 0x308, kRing = 0x30A, kCedilla = 0x327;

// Every letter of Latin-1 with one accent, CP437's own among them.
constexpr Composed kTable[] = {
    {'A', kGrave, 0xC0},      {'A', kAcute, 0xC1},      {'A', kCircumflex, 0xC2}, {'A', kTilde, 0xC3},
    {'A', kDiaeresis, 0xC4},  {'A', kRing, 0xC5},       {'C', kCedilla, 0xC7},    {'E', kGrave, 0xC8},
    {'E', kAcute, 0xC9},      {'E', kCircumflex, 0xCA}, {'E', kDiaeresis, 0xCB},  {'I', kGrave, 0xCC},
    {'I', kAcute, 0xCD},      {'I', kCircumflex, 0xCE}, {'I', kDiaeresis, 0xCF},  {'N', kTilde, 0xD1},
    {'O', kGrave, 0xD2},      {'O', kAcute, 0xD3},      {'O', kCircumflex, 0xD4}, {'O', kTilde, 0xD5},
    {'O', kDiaeresis, 0xD6},  {'U', kGrave, 0xD9},      {'U', kAcute, 0xDA},      {'U', kCircumflex, 0xDB},
    {'U', kDiaeresis, 0xDC},  {'Y', kAcute, 0xDD},      {'a', kGrave, 0xE0},      {'a', kAcute, 0xE1},
    {'a', kCircumflex, 0xE2}, {'a', kTilde, 0xE3},      {'a', kDiaeresis, 0xE4},  {'a', kRing, 0xE5},
    {'c', kCedilla, 0xE7},    {'e', kGrave, 0xE8},      {'e', kAcute, 0xE9},      {'e', kCircumflex, 0xEA},
    {'e', kDiaeresis, 0xEB},  {'i', kGrave, 0xEC},      {'i', kAcute, 0xED},      {'i', kCircumflex, 0xEE},
    {'i', kDiaeresis, 0xEF},  {'n', kTilde, 0xF1},      {'o', kGrave, 0xF2},      {'o', kAcute, 0xF3},
    {'o', kCircumflex, 0xF4}, {'o', kTilde, 0xF5},      {'o', kDiaeresis, 0xF6},  {'u', kGrave, 0xF9},
    {'u', kAcute, 0xFA},      {'u', kCircumflex, 0xFB}, {'u', kDiaeresis, 0xFC},  {'y', kAcute, 0xFD},
    {'y', kDiaeresis, 0xFF},
};

}  // namespace

char32_t ComposeLatin(char32_t base, char32_t mark) {
    // kGrave and kCedilla are the lowest and highest marks of the table, so ordinary text such as
    // 'e' followed by 'x' (0x78) leaves here without a search. A row with a mark outside 0x300 to
    // 0x327 would never be found unless these bounds move too.
    if (mark < kGrave || mark > kCedilla) return 0;
    // The 16-bit fields widen for the comparison, so a code point above 0xFFFF matches no row. 'e'
    // with 0x301 gives 0xE9.
    for (const Composed& c : kTable)
        if (c.base == base && c.mark == mark) return c.letter;
    return 0;
}

}  // namespace plat
