// Where a listing goes: LPT1 or the listing file. Every write is guarded: it looks
// for Esc, and on the printer it waits on the not-ready message.
#pragma once

#include <string_view>

namespace plat::dos {
class TextFile;
}

class ListingSink {
public:
    virtual ~ListingSink() = default;
    // Writes s, and a line end when lineEnd; false when the listing is to stop (Esc,
    // or a failed write, which has been shown).
    virtual bool Write(std::string_view s, bool lineEnd) = 0;
    bool Text(std::string_view s) { return Write(s, false); }
    bool Line(std::string_view s) { return Write(s, true); }
};

class PrinterSink final : public ListingSink {
public:
    bool Write(std::string_view s, bool lineEnd) override;
};

// Writes to an open listing file; a failed write shows the DOS error once.
class ListingFileSink final : public ListingSink {
public:
    explicit ListingFileSink(plat::dos::TextFile& file) : file_(file) {}
    bool Write(std::string_view s, bool lineEnd) override;
    // A write failed and its error was shown.
    bool WriteFailed() const { return writeFailed_; }

private:
    plat::dos::TextFile& file_;
    bool writeFailed_ = false;
};
