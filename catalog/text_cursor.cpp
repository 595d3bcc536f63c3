#include "catalog/text_cursor.h"

#include <cstring>

#include "platform/base/pascal_numbers.h"
#include "platform/dos_api/dos.h"

namespace {

// The buffer starts small, for the many small files (tests, a new catalog), and
// doubles while the file fills it, up to a mebibyte.
constexpr std::size_t kFirstBlockBytes = std::size_t{64} << 10;
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
constexpr int kEnd = -1;
// The longest number a field may hold, with room to spare (a Pascal string's length):
// a longer run is damage, not a number to gather, however long it goes on.
constexpr std::size_t kLongestToken = 255;

bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }

}  // namespace

TextCursor::TextCursor(CatalogByteSource& in)
    : in_(in), buf_(std::make_unique_for_overwrite<char[]>(kFirstBlockBytes)), size_(kFirstBlockBytes) {}

// Moves the bytes not yet passed to the front and reads behind them until the buffer
// is full or the source has no more (a pipe may give a few bytes at a time); false
// when no byte is left.
bool TextCursor::Fill() {
    if (ended_ || Failed(code_)) return pos_ < len_;
    const std::size_t kept = len_ - pos_;
    if (len_ == size_ && size_ < kBlockBytes) {  // the last fill filled it: a larger file
        auto larger = std::make_unique_for_overwrite<char[]>(2 * size_);
        std::memcpy(larger.get(), buf_.get() + pos_, kept);
        buf_ = std::move(larger);
        size_ *= 2;
    } else {
        std::memmove(buf_.get(), buf_.get() + pos_, kept);
    }
    len_ = kept;
    pos_ = 0;
    while (len_ < size_ && !ended_) {
        std::size_t got = 0;
        plat::dos::Result r = in_.Read(buf_.get() + len_, size_ - len_, got);
        len_ += got;
        if (Failed(r)) code_ = r;
        if (Failed(r) || got == 0) ended_ = true;
    }
    return pos_ < len_;
}

int TextCursor::Peek() {
    if (pos_ == len_ && !Fill()) return kEnd;
    return static_cast<unsigned char>(buf_[pos_]);
}

void TextCursor::Pass() {
    char c = buf_[pos_++];
    if (c == '\n') {
        if (!afterCr_) ++line_;
        afterCr_ = false;
    } else {
        afterCr_ = c == '\r';
        if (afterCr_) ++line_;
    }
}

std::string_view TextCursor::Token() {
    int c;
    while ((c = Peek()) != kEnd && c != kCtrlZ && c <= ' ') Pass();
    scratch_.clear();
    while ((c = Peek()) != kEnd && c > ' ') {
        if (scratch_.size() == kLongestToken) {
            code_ = plat::dos::Result::BadNumber;
            return {};
        }
        scratch_ += static_cast<char>(c);
        Pass();
    }
    return scratch_;
}

std::int64_t TextCursor::ReadInteger() {
    if (Failed(code_)) return 0;
    std::string_view s = Token();
    std::int64_t value = 0;
    if (!Failed(code_) && !ParseInteger(s, value)) code_ = plat::dos::Result::BadNumber;
    return !Failed(code_) ? value : 0;
}

double TextCursor::ReadReal() {
    if (Failed(code_)) return 0;
    std::string_view s = Token();
    double value = 0;
    if (!Failed(code_) && !ParseReal(s, value)) code_ = plat::dos::Result::BadNumber;
    return !Failed(code_) ? value : 0;
}

char TextCursor::ReadChar() {
    if (Failed(code_)) return kCtrlZ;
    int c = Peek();
    if (c == kEnd || c == kCtrlZ) return kCtrlZ;
    if (IsLineEnd(c)) return '\r';
    Pass();
    return static_cast<char>(c);
}

std::string_view TextCursor::ReadText(std::size_t max) {
    scratch_.clear();
    if (Failed(code_)) return {};
    int c;
    while (scratch_.size() < max && (c = Peek()) != kEnd && c != kCtrlZ && !IsLineEnd(c)) {
        scratch_ += static_cast<char>(c);
        Pass();
    }
    return scratch_;
}

void TextCursor::ReadLn() {
    if (Failed(code_)) return;
    int c;
    while ((c = Peek()) != kEnd && c != kCtrlZ && !IsLineEnd(c)) Pass();
    if (c == '\r') {
        Pass();
        if (Peek() == '\n') Pass();
    } else if (c == '\n') {
        Pass();
    }
}

bool TextCursor::LineHasEnd() {
    std::size_t scanned = 0;  // bytes from pos_ known to hold no line end
    for (;;) {
        for (std::size_t i = pos_ + scanned; i < len_; ++i) {
            const char c = buf_[i];
            if (c == '\n') return true;
            if (c == kCtrlZ) return false;
            if (c == '\r') {
                if (i + 1 < len_) return true;
                scanned = i - pos_;  // what follows the CR decides
                break;
            }
            scanned = i + 1 - pos_;
        }
        if (ended_ || Failed(code_)) return Failed(code_);  // a read error is told by Code()
        const std::size_t before = len_ - pos_;
        Fill();
        if (len_ - pos_ == before) return true;  // the buffer is full of this one line
    }
}

bool TextCursor::SeekEofSlowly() {
    int c;
    while ((c = Peek()) == ' ' || c == '\t' || IsLineEnd(c)) Pass();
    return c == kEnd || c == kCtrlZ;
}

bool TextCursor::RestIsBlank() {
    if (!SeekEofSlowly()) return false;
    int c;
    while ((c = Peek()) == kCtrlZ) Pass();
    return c == kEnd && !Failed(code_);
}
