// Guarded output: the printer and listing file sinks, which look for Esc at each write
// and hold the listing while the printer is not ready, and the listing sent through them.
#pragma once

#include <cstdint>
#include <string_view>

#include "print/listing_sink.h"
#include "print/print.h"
#include "settings/colour_set.h"

namespace plat::dos {
class TextFile;
}

class PrinterSink final : public ListingSink {
public:
    explicit PrinterSink(const ColorSet& colors) : colors_(colors) {}
    bool Write(std::string_view s, bool lineEnd) override;

private:
    const ColorSet& colors_;
};

// Writes to an open listing file; a failed write shows the DOS error once.
class ListingFileSink final : public ListingSink {
public:
    ListingFileSink(const ColorSet& colors, plat::dos::TextFile& file) : colors_(colors), file_(file) {}
    bool Write(std::string_view s, bool lineEnd) override;
    // A write failed and its error was shown.
    bool WriteFailed() const { return writeFailed_; }

private:
    const ColorSet& colors_;
    plat::dos::TextFile& file_;
    bool writeFailed_ = false;
};

// Takes one waiting key, if any; true when it was Esc. Never waits.
bool EscPressed();
// Waits on the not-ready message while LPT1 reports an I/O error; false on Esc.
bool PrinterReady(const ColorSet& colors);
// The not-ready message after a rejected write: a key opens LPT1 again (true), Esc
// gives up (false).
bool RetryNotReady(const ColorSet& colors);

constexpr std::uint8_t kPrinterTimeOut = 0x01;
constexpr std::uint8_t kPrinterIoError = 0x08;
constexpr std::uint8_t kPrinterSelected = 0x10;

// Prints list, or writes it to the listing file when printing.ListingToFile.
void PrintListing(const ColorSet& colors, PrintStateRecord& printing, const EntryList& list);
