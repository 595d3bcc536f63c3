// Error and status messages on rows 23 and 24.
#pragma once

#include <string_view>

#include "platform/base/pstring.h"
#include "platform/dos_api/dos_result.h"
#include "settings/colour_set.h"

inline constexpr std::string_view kNoMemoryMessage = "TOO LITTLE MEMORY FOR THIS OPERATION";

void ShowError(const ColorSet& colors, std::string_view msg);
// msg with blanks on both sides until it fills 79 or 80 columns, as ShowError shows it.
Str80 CentredMessage(std::string_view msg);
// The text of msg as the message line shows it: cut at 80 characters, without the
// blanks around it (what a run without a screen says instead).
Str80 MessageText(std::string_view msg);
void ShowAbortNotice(const ColorSet& colors, std::string_view msg);
void ShowNoMemory(const ColorSet& colors);
void AbortNoMemory(const ColorSet& colors);
// Shows the message of a failed result, until a key is pressed; true when it failed.
bool CheckIo(const ColorSet& colors, plat::dos::Result result);
// The program's text for an I/O result ("Unrecognized Error" for unknown codes).
std::string_view IoErrorText(int code);
