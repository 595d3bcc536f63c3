// The keys the screens test for by name: the CP437 control characters a key read
// gives, and the results a screen's key handler reports.
#pragma once

namespace key {
constexpr char Backspace = 8;
constexpr char Tab = 9;
constexpr char Enter = 13;
constexpr char Esc = 27;
constexpr char Space = ' ';
// An extended key is read as this, followed by its scan code (platform/terminal/keyboard.h).
constexpr char Extended = 0;
// Ctrl+A and Ctrl+B end an edit as PgUp and PgDn do.
constexpr char CtrlA = 1;
constexpr char CtrlB = 2;
}  // namespace key
