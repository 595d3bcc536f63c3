// Guarded output: every character of a listing goes through a listing sink, which
// looks for Esc at each write and holds the listing while the printer is not ready.
#include "print_box/printer_output.h"

#include "platform/dos_api/dos_file.h"
#include "platform/system/system.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/video.h"
#include "print/print.h"
#include "ui/keys.h"
#include "ui/messages.h"
#include "ui/toolkit.h"

namespace {

void ClearMessageLines(const ColorSet& colors) { ClearMenuLines(colors); }

void ShowNotReady(const ColorSet& colors) {
    ClearMessageLines(colors);
    WriteAt(colors, 18, 23, "          PRINTER NOT READY                  ");
    WriteAt(colors, 18, 24, "... please fix and press any key to continue.");
}

enum class Sent { All, GaveUp, Rejected };

// A character counts as taken only when the printer still reports itself selected.
// A write that timed out (a key came, or the printer took nothing for a long time)
// goes through the printer check again, as before any write, and is then retried.
// A write the printer rejected is Rejected.
Sent SendToPrinter(const ColorSet& colors, std::string_view s) {
    for (char c : s) {
        for (;;) {
            std::uint8_t status = plat::PrinterWrite(static_cast<std::uint8_t>(c));
            if ((status & kPrinterSelected) != 0) break;
            if ((status & kPrinterTimeOut) == 0) return Sent::Rejected;
            if (!PrinterReady(colors)) return Sent::GaveUp;
        }
    }
    return Sent::All;
}

Sent SendLine(const ColorSet& colors, std::string_view s, bool lineEnd) {
    Sent sent = SendToPrinter(colors, s);
    return sent == Sent::All && lineEnd ? SendToPrinter(colors, "\r\n") : sent;
}

}  // namespace

bool ListingFileSink::Write(std::string_view s, bool lineEnd) {
    plat::Pump();
    if (CheckIo(colors_, lineEnd ? file_.WriteLn(s) : file_.Write(s))) {
        writeFailed_ = true;
        return false;
    }
    return !EscPressed();
}

// A write the printer rejected (a full device, a command that ended) is a printer
// that is not ready: a key opens the target again and sends the line again, Esc
// gives up.
bool PrinterSink::Write(std::string_view s, bool lineEnd) {
    plat::Pump();
    for (;;) {
        if (!PrinterReady(colors_)) return false;
        const Sent sent = SendLine(colors_, s, lineEnd);
        if (sent != Sent::Rejected) return sent == Sent::All;
        if (!RetryNotReady(colors_)) return false;
    }
}

bool RetryNotReady(const ColorSet& colors) {
    ShowNotReady(colors);
    const bool retry = GetKey() != key::Esc;
    ClearMessageLines(colors);
    if (retry) plat::ReopenPrinter();
    return retry;
}

bool EscPressed() {
    if (!plat::KeyPressed()) return false;
    return plat::ReadKey() == key::Esc;
}

bool PrinterReady(const ColorSet& colors) {
    bool ready = false;
    for (;;) {
        if ((plat::PrinterStatus() & kPrinterIoError) == 0) {
            ready = !EscPressed();
            break;
        }
        ShowNotReady(colors);
        if (GetKey() == key::Esc) break;
    }
    ClearMessageLines(colors);
    return ready;
}
