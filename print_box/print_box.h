// The Print Catalog box of the View screen and its set-up string and file prompts.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/pstring.h"
#include "print/print.h"

struct EntryList;

// The Print Catalog box for list at (col, row): Y prints, D writes the listing file,
// "*" asks for the set-up string. True when a listing was produced.
bool PrintCommand(const ColorSet& colors, PrintStateRecord& printing, EntryList& list, int col, int row,
                  std::string_view catalogName, PrintLayout& layout);
void EnterSetupString(const ColorSet& colors, PrintStateRecord& printing);
// Turns a typed set-up text into printing.PrinterSetup ("~" quotes, "#n" codes).
void TranslateSetupString(PrintStateRecord& printing, std::string_view text);
// The text shown for the set-up string: each code in decimal followed by a blank.
std::string SetupCodesText(std::string_view setup);
// The proposed listing file name: the catalog's file name with ".LST".
Str80 DefaultListingName(std::string_view catalogName);
// The name made of what was typed at the file prompt (upper-cased).
Str80 ComposeListingName(std::string_view typed);
void AskListingFileName(const ColorSet& colors, PrintStateRecord& printing, int col, int row);
