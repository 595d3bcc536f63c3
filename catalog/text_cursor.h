// The catalog file's text as its reader takes it: read from a byte source in blocks of
// up to a mebibyte, with the rules of a DOS text file (CR, LF or CR LF end a line, ^Z ends
// the text). Two ways in: the field reads of a Pascal text file, a character at a
// time, for any layout; and the buffered bytes themselves, for a reader that parses a
// line of the usual layout in place and then passes it whole.
//
// The first error (the source's, or BadNumber) stops all reading: every
// read after it does nothing and gives 0, ^Z or an empty text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "catalog/catalog_stream.h"

class TextCursor {
public:
    static constexpr char kCtrlZ = 26;

    explicit TextCursor(CatalogByteSource& in);

    plat::dos::Result Code() const { return code_; }
    // The line being read, from 1: the line ends passed so far, plus one.
    std::int64_t Line() const { return line_; }

    // A number: skips blanks, control characters and line ends, then takes the
    // characters up to the next blank or control character; BadNumber when they do not form
    // a number (also at the end of the text, and at once when they run past 255).
    std::int64_t ReadInteger();
    double ReadReal();
    // One character; CR at a line end (not passed), ^Z at the end of the text.
    char ReadChar();
    // Up to max characters before the line end; the text lasts until the next read.
    std::string_view ReadText(std::size_t max);
    // Passes the rest of the line and its line end.
    void ReadLn();
    // Passes blanks, tabs and line ends; true when the text ends there.
    bool SeekEof() {
        if (pos_<len_&& static_cast<unsigned char>(buf_[pos_])> ' ') return false;  // the usual case
        return SeekEofSlowly();
    }
    // Whether the line at the current position has its line end: an LF, or a CR with
    // more text behind it. A line that the end of the text or a ^Z cuts off has none.
    // A line longer than the buffer holds is taken as having one.
    bool LineHasEnd();
    // Passes what is left; true when it is only blanks, tabs and line ends (and ^Z at
    // the very end), so that nothing of the file was left unread.
    bool RestIsBlank();

    // The bytes buffered from the current position: at least minBytes of them unless
    // the source has none left.
    std::string_view Buffered(std::size_t minBytes) {
        if (len_ - pos_ < minBytes) Fill();
        return {buf_.get() + pos_, len_ - pos_};
    }
    // The bytes the cursor holds (its buffer and its gathered text): at most a little
    // over a mebibyte, whatever the file holds.
    std::size_t BytesHeld() const { return size_ + scratch_.capacity(); }
    // Passes the first bytes of Buffered(), one line with its line end.
    void PassLine(std::size_t bytes) {
        pos_ += bytes;
        ++line_;
        afterCr_ = false;
    }

private:
    bool SeekEofSlowly();
    bool Fill();
    int Peek();  // the next byte (^Z as itself), or kEnd
    void Pass();
    std::string_view Token();

    CatalogByteSource& in_;
    std::unique_ptr<char[]> buf_;
    std::size_t size_;  // of buf_
    std::size_t pos_ = 0, len_ = 0;
    bool ended_ = false;
    bool afterCr_ = false;  // the byte passed last was a CR: an LF now ends no new line
    plat::dos::Result code_ = plat::dos::Result::Ok;
    std::int64_t line_ = 1;
    std::string scratch_;
};
