// Long names and paths against masks: a glob over characters (* any run, ? one
// character, also a backslash, so that a path mask crosses directories), the whole
// text matched, both folded by Unicode simple case folding, so that `*titan*` finds
// "Stranded on Titan - Episode One.txt" and `*.doc` finds "señor.doc".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class LongMask {
public:
    // mask: UTF-8 (a mask typed on the screen is converted from CP437 first).
    explicit LongMask(std::string_view mask);
    bool Empty() const { return mask_.empty(); }
    // text: UTF-8, or bytes as a host gave them (each byte that is not UTF-8 one
    // character that only ? and * match).
    bool Matches(std::string_view text) const;

private:
    // Most of a search's names fail it: a text is looked at 8 bytes at a time for two
    // neighbouring plain ASCII characters of the mask (or one), and folded only when
    // it holds them. Most long names are ASCII, and fold byte by byte.
    struct RunFilter {
        // The bytes that fold to a character: those b with (b | either) == value, in
        // every lane.
        struct Bytes {
            std::uint64_t either = 0, value = 0;
        };
        bool usable = false;
        bool single = false;   // one character: pair[0] alone
        bool anyText = false;  // only ASCII bytes fold to them: the look holds for any text, not only ASCII
        std::array<Bytes, 2> pair{};

        void Prepare(std::u32string_view mask);
        // Whether text may hold the pair (only ASCII bytes taken for its characters);
        // ascii: whether the text is all ASCII.
        bool MayHold(std::string_view text, bool& ascii) const;
    };

    bool MatchesAscii(std::string_view text) const;

    std::u32string mask_;          // folded
    std::size_t plainChars_ = 0;   // characters other than *: an ASCII text has at least as many bytes
    bool hasStar_ = false;         // without a *, exactly as many
    bool firstOnlyAscii_ = false;  // the mask begins with a character only its ASCII bytes fold to
    RunFilter run_;
};
