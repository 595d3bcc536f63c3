// Guarded output: every character of a listing goes through PrintText or PrintLine,
// which look for Esc at each write and hold the listing while the printer is not
// ready.
#include "platform/dos_file.h"
#include "platform/keyboard.h"
#include "platform/system.h"
#include "platform/video.h"
#include "print/print.h"
#include "ui/messages.h"
#include "ui/toolkit.h"

namespace {

constexpr char kEsc = 27;

void ClearMessageLines() {
    ClearMenuLines();
}

// A character counts as taken only when the printer still reports itself selected.
// A write that timed out (a key came, or the printer took nothing for a long time)
// goes through the printer check again, as before any write, and is then retried.
bool SendToPrinter(std::string_view s) {
    for (char c : s) {
        for (;;) {
            std::uint8_t status = plat::PrinterWrite(static_cast<std::uint8_t>(c));
            if ((status & kPrinterSelected) != 0) break;
            if ((status & kPrinterTimeOut) == 0 || !PrinterReady()) return false;
        }
    }
    return true;
}

bool WriteListingFile(std::string_view s, bool lineEnd) {
    plat::dos::TextFile* file = PrintState.ListingFile;
    if (file == nullptr) return false;
    if (lineEnd)
        file->WriteLn(s);
    else
        file->Write(s);
    if (CheckIo()) {
        PrintState.ListingIoError = true;
        return false;
    }
    return !EscPressed();
}

bool Output(std::string_view s, bool lineEnd) {
    plat::Pump();
    if (PrintState.ListingToFile) return WriteListingFile(s, lineEnd);
    if (!PrinterReady()) return false;
    if (!SendToPrinter(s)) return false;
    return !lineEnd || SendToPrinter("\r\n");
}

}  // namespace

bool EscPressed() {
    if (!plat::KeyPressed()) return false;
    return plat::ReadKey() == kEsc;
}

bool PrinterReady() {
    bool ready = false;
    for (;;) {
        if ((plat::PrinterStatus() & kPrinterIoError) == 0) {
            ready = !EscPressed();
            break;
        }
        ClearMessageLines();
        WriteAt(18, 23, "          PRINTER NOT READY                  ");
        WriteAt(18, 24, "... please fix and press any key to continue.");
        if (GetKey() == kEsc) break;
    }
    ClearMessageLines();
    return ready;
}

bool PrintText(std::string_view s) { return Output(s, false); }
bool PrintLine(std::string_view s) { return Output(s, true); }
