// The PC keyboard: a key is one CP437 character (1-255) or an extended key, read as
// 0 followed by its scan code. Text pasted into the terminal comes in as pasted
// characters: the key calls below drop them, and only a text field reads them.
#pragma once

#include <chrono>
#include <cstdint>

namespace plat {

// Scan codes of the extended keys the program uses.
namespace scan {
constexpr std::uint8_t Up = 0x48, Down = 0x50, Left = 0x4B, Right = 0x4D;
constexpr std::uint8_t Home = 0x47, End = 0x4F, PgUp = 0x49, PgDn = 0x51;
constexpr std::uint8_t Ins = 0x52, Del = 0x53;
constexpr std::uint8_t F1 = 0x3B, F10 = 0x44;
constexpr std::uint8_t AltC = 0x2E;
}  // namespace scan

// True when a key (or the second half of an extended key) is waiting. Never waits.
bool KeyPressed();
// Waits for a key; an extended key gives 0 and the next call gives its scan code.
// The screen is brought up to date before waiting.
char ReadKey();
// Waits until a key is available without taking it (messages that leave the key
// for the next GetKey to throw away).
void WaitKeyAvailable();
// Waits at most time for a key: true as soon as one is waiting, false when none came.
// Meant for short looks ahead (is a held key still repeating?): the screen is not
// brought up to date for it.
bool KeyComesWithin(std::chrono::milliseconds time);
// Forgets a key held by KeyPressed or WaitKeyAvailable (a new back end is installed).
void DropHeldKey();

// What a text field reads: a key, or one character of a pasted text. A paste holds
// no control characters and no line break (the terminal back end ends it there).
struct FieldKey {
    char ch = 0;
    bool pasted = false;
};
// True when a key or a pasted character is waiting. Never waits.
bool FieldKeyWaiting();
// Waits for a key or a pasted character, as ReadKey waits.
FieldKey ReadFieldKey();

}  // namespace plat
