// Long names and paths against masks: a glob over characters (* any run, ? one
// character, also a backslash, so that a path mask crosses directories), the whole
// text matched, both folded by Unicode simple case folding, so that `*titan*` finds
// "Stranded on Titan - Episode One.txt" and `*.doc` finds "señor.doc".
#pragma once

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
    std::u32string mask_;  // folded
};
