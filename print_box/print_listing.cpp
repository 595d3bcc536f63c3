// A listing sent to LPT1 or written to the listing file, with the abort hint and the
// errors shown.
#include "catalog/entry_list.h"
#include "platform/dos_api/dos.h"
#include "platform/dos_api/dos_file.h"
#include "platform/system/system.h"
#include "print/print.h"
#include "print_box/printer_output.h"
#include "ui/messages.h"
#include "ui/toolkit.h"

namespace {

bool SendPrinterSetup(PrintStateRecord& printing, ListingSink& printer) {
    const SetupString& setup = printing.PrinterSetup;
    for (std::size_t i = 0; i < setup.size(); ++i)
        if (!printer.Text(setup.view().substr(i, 1))) return false;
    return true;
}

void ShowAbortHint(const ColorSet& colors) {
    ClearMenuLines(colors);
    WriteAt(colors, 26, 24, "press <ESC> to abort printing");
}

// A printer command that failed after its pipe took the listing (a short one fits
// there whole) is a printer not ready, as a rejected write is: a key starts it again
// and the listing is sent again from its start.
void PrintToPrinter(const ColorSet& colors, PrintStateRecord& printing, const EntryList& list) {
    do {
        PrinterSink printer(colors);
        if (!SendPrinterSetup(printing, printer)) return;
        ShowAbortHint(colors);
        if (!WriteListing(printing, list, printer) || !printer.Text("\f")) return;
    } while (plat::PrinterCommandFailed() && RetryNotReady(colors));
}

void WriteListingFile(const ColorSet& colors, PrintStateRecord& printing, const EntryList& list) {
    ShowAbortHint(colors);
    plat::dos::TextFile file;
    const std::string_view name = printing.ListingFileName.view();
    if (CheckIo(colors, printing.ListingNameProposed ? file.CreateOwn(name) : file.Create(name))) return;
    ListingFileSink sink(colors, file);
    WriteListing(printing, list, sink);
    if (!file.IsOpen()) return;
    plat::dos::Result closed = file.Close();
    // A failure at the close is shown unless a failed write has been shown already.
    if (!sink.WriteFailed()) CheckIo(colors, closed);
}

}  // namespace

void PrintListing(const ColorSet& colors, PrintStateRecord& printing, const EntryList& list) {
    if (printing.ListingToFile)
        WriteListingFile(colors, printing, list);
    else
        PrintToPrinter(colors, printing, list);
    printing.ListingToFile = false;
}
