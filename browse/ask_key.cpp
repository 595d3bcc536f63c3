/*
 * Passes over unlisted keys and returns the first accepted one.
 */
#include "browse/ask_key.h"

#include "ui/keys.h"
#include "ui/toolkit.h"

char AskKey(std::string_view choices) {
    for (;;) {
        char k = UpCaseChar(GetKey());
        // The zero test keeps a NUL from counting as an answer.
        if (k == key::Esc || (k != 0 && choices.find(k) != std::string_view::npos)) return k;
    }
}
