// Error and status messages on rows 23 and 24.
#pragma once

#include <functional>
#include <string_view>

#include "platform/dos_result.h"
#include "platform/pstring.h"

// Where messages go in a run without a screen (the subcommands): each message's text,
// trimmed, is handed to listener instead of being shown until a key is pressed. An
// empty listener puts the screen back.
void SetMessageListener(std::function<void(std::string_view)> listener);

void ShowError(std::string_view msg);
// msg with blanks on both sides until it fills 79 or 80 columns, as ShowError shows it.
Str80 CentredMessage(std::string_view msg);
void ShowAbortNotice(std::string_view msg);
void ShowNoMemory();
void AbortNoMemory();
// Shows the message of a failed result, until a key is pressed; true when it failed.
bool CheckIo(plat::dos::Result result);
// The program's text for an I/O result ("Unrecognized Error" for unknown codes).
std::string_view IoErrorText(int code);
