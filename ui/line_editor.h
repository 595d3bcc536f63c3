// The one text-input routine: single-line fields and the two-line comment field.
#pragma once

#include <cstdint>

#include "platform/base/pstring.h"
#include "settings/colour_set.h"

// What ended an edit.
enum class EditEnd { Enter, Esc, PgUp, PgDn };

// Edits text in place at the cursor position, which is the field's origin. A field
// longer than 40 characters is two rows of 40 in the Window colours; a shorter one is
// drawn in attr. With Esc the text is left as it was; with the other keys it holds
// the edited text, trailing blanks included.
EditEnd EditLine(const ColorSet& colors, Str80& text, int maxLen, std::uint8_t attr);
