// Error and status messages on rows 23 and 24.
#pragma once

#include <string_view>

void ShowError(std::string_view msg);
void ShowAbortNotice(std::string_view msg);
void ShowNoMemory();
void AbortNoMemory();
bool CheckIo();
// The program's text for an I/O result ("Unrecognized Error" for unknown codes).
std::string_view IoErrorText(int code);
