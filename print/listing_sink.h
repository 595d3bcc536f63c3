// Where a listing goes: LPT1 or the listing file. Every write is guarded: it looks
// for Esc, and on the printer it waits on the not-ready message.
#pragma once

#include <string_view>

class ListingSink {
public:
    virtual ~ListingSink() = default;
    // Writes s, and a line end when lineEnd; false when the listing is to stop (Esc,
    // or a failed write, which has been shown).
    virtual bool Write(std::string_view s, bool lineEnd) = 0;
    bool Text(std::string_view s) { return Write(s, false); }
    bool Line(std::string_view s) { return Write(s, true); }
};
