// Printing: the Print Catalog box, the paged listing and the guarded output that
// sends it to LPT1 or to the listing file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/pstring.h"
#include "settings/defaults.h"

struct CatalogNode;
struct EntryList;
class ListingSink;

using SetupString = PString<20>;

struct PrintStateRecord {
    SetupString PrinterSetup;    // sent before every printed listing; lasts one run
    bool SetupError = false;     // the last set-up entry held a bad "#" code
    bool ListingToFile = false;  // false: printer; true: the listing file
    Str80 ListingFileName = "DEXLO.LST";
    bool ListingNameProposed = false;  // the name is the one Dexlo proposed: a link there is not followed
    // What the command was handed for this listing: the catalog's name for the page
    // header and the listing file, and the print layout (over-wide fields are cut in it).
    Str80 CatalogName;
    PrintLayout* Layout = nullptr;
};

// --- The listing (listing.cpp) ------------------------------------------------
// The pages of list to sink; false when the listing stopped.
bool WriteListing(PrintStateRecord& printing, const EntryList& list, ListingSink& sink);
// The four header lines of a page; true when all were written.
bool PrintPageHeader(PrintStateRecord& printing, ListingSink& sink, int page, const CatalogNode* first);
// Cuts an over-wide field k (1 Filename ... 6 Path) in the print layout, for good.
void ClampFieldWidth(PrintStateRecord& printing, int k);
// One past the last column of the rightmost selected field, at most 255.
int ListingLineWidth(PrintStateRecord& printing);
// The text of field k for an entry, fitted as that field is fitted.
std::string FieldText(int k, const CatalogNode& entry, int width);
// "mm-dd-yy" with blank-padded month and day: eight characters.
std::string DateText(std::uint16_t dosDate);
