// Guarded output: every character of a listing goes through a listing sink, which
// looks for Esc at each write and holds the listing while the printer is not ready.
#include "print/listing_sink.h"

#include "platform/dos_file.h"
#include "platform/keyboard.h"
#include "platform/system.h"
#include "platform/video.h"
#include "print/print.h"
#include "ui/keys.h"
#include "ui/messages.h"
#include "ui/toolkit.h"

namespace {

void ClearMessageLines() { ClearMenuLines(); }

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

}  // namespace

bool ListingFileSink::Write(std::string_view s, bool lineEnd) {
    plat::Pump();
    if (CheckIo(lineEnd ? file_.WriteLn(s) : file_.Write(s))) {
        writeFailed_ = true;
        return false;
    }
    return !EscPressed();
}

bool PrinterSink::Write(std::string_view s, bool lineEnd) {
    plat::Pump();
    if (!PrinterReady()) return false;
    if (!SendToPrinter(s)) return false;
    return !lineEnd || SendToPrinter("\r\n");
}

bool EscPressed() {
    if (!plat::KeyPressed()) return false;
    return plat::ReadKey() == key::Esc;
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
        if (GetKey() == key::Esc) break;
    }
    ClearMessageLines();
    return ready;
}
