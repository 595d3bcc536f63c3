// The browser's prompts read keys until one of a few answers comes.
#pragma once

#include <string_view>

// Reads keys with GetKey, upper-cased, until one of choices or Esc (key::Esc) comes, and
// returns it. With no choices only Esc ends the wait.
char AskKey(std::string_view choices);
