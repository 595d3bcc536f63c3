// The one text-input routine: single-line fields and the two-line comment field.
#pragma once

#include "platform/pstring.h"

extern char EditKey;  // 1 PgUp, 2 PgDn, 13 Enter, 27 Esc

void EditLine(Str80& text, int maxLen);
