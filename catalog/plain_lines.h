// Entry and comment lines in the layout the writer gives them, parsed where they lie
// in the read buffer: the common case, at the speed of scanning for line ends. Each
// parser takes the line at the front of [p, end) with its line end and returns where
// the next line starts; or nullptr, having taken nothing, for a line of another layout
// or one that does not end before end (its end, or that it has none, is then
// for the field reads to find). The field reads (catalog/text_cursor.h) then
// take the line, and give the same result as these would.
#pragma once

#include <cstdint>
#include <string_view>

struct EntryFields {
    std::int64_t attr = 0;
    double size = 0;
    std::int64_t date = 0;
    bool hasComment = false, hasNext = false, hasChild = false;
};

// An entry line's three numbers as the in-place parser of the writer's layout leaves
// them: each one's digits at the top of a word, the bytes below them zeros. The line's
// form is checked whole before (digits, their count, the blanks), so that turning them
// into numbers cannot fail and can wait until a number is asked for: a search by name
// never asks.
struct EntryDigits {
    std::uint64_t attr = 0, size = 0, date = 0;
};
// The numbers of digits into f (its flags stay).
void TakeNumbers(const EntryDigits& digits, EntryFields& f);

// A CR at end - 1 is left to the field reads, which see whether an LF follows it.
const char* ParsePlainEntry(const char* p, const char* end, EntryFields& f, std::string_view& name);
// The same, leaving the numbers of a line in the writer's layout in digits (held then
// true; f has its flags only); any other line's numbers are in f as above.
const char* ParsePlainEntry(const char* p, const char* end, EntryFields& f, std::string_view& name, EntryDigits& digits,
                            bool& held);
const char* ParsePlainComment(const char* p, const char* end, std::string_view& text);
