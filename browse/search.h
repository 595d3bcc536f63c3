// Searching entry lists; FindCommand and SearchList are in app/commands.h, the state
// of the last search in Browse (app/app_state.h).
#pragma once

#include <string_view>

// A free-space amount as typed: a decimal number, blanks around it allowed. False
// for an empty text, letters or the Esc text.
bool ParseAmount(std::string_view text, double& amount);
