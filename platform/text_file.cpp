// DOS text files: lines of CP437 read as Read and Readln of a Pascal text file read
// them, written with CR LF; buffered both ways.
#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/dos_file.h"
#include "platform/dos_table.h"
#include "platform/pascal_numbers.h"

namespace plat::dos {
namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;
constexpr int kEnd = -1;
constexpr char kCtrlZ = 26;

bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }
// What ends the characters of a line: a line end or ^Z.
bool IsTextEnd(char c) { return static_cast<unsigned char>(c) <= kCtrlZ && (IsLineEnd(c) || c == kCtrlZ); }

}  // namespace

struct TextFile::Impl {
    std::unique_ptr<FileHandle> h;
    bool reading = false;
    std::vector<char> in;
    std::size_t pos = 0, len = 0;
    bool atEnd = false;
    std::string token;  // a number that runs past the end of the buffer
    std::string out;

    // Where a read or a write starts: a pending result, else 103 when the file is not
    // open, 104 or 105 when it is open the other way; 0 to go ahead.
    int CheckOpen(bool forInput) const {
        if (int pending = PeekIoResult(); pending != 0) return pending;
        if (!h) return Fail(err::FileNotOpen);
        if (reading != forInput) return Fail(forInput ? err::NotOpenForInput : err::NotOpenForOutput);
        return 0;
    }

    // Refills the buffer once it is used up; false when no byte is left.
    bool Fill() {
        if (pos < len) return true;
        if (atEnd) return false;
        in.resize(kBufferBytes);
        std::uint32_t got = 0;
        int code = h->Read(in.data(), static_cast<std::uint32_t>(in.size()), got);
        if (code != 0) Fail(code);
        pos = 0;
        len = got;
        if (code != 0 || got == 0) atEnd = true;
        return len > 0;
    }

    int Peek() {
        if (!Fill()) return kEnd;
        char c = in[pos];
        return c == kCtrlZ ? kEnd : static_cast<unsigned char>(c);
    }
    void Skip() { ++pos; }

    // The characters of a number: after blanks, tabs, control characters and line
    // ends, up to the next of them. The view lasts until the next call.
    std::string_view Token() {
        while (Fill()) {
            while (pos < len && static_cast<unsigned char>(in[pos]) <= ' ' && in[pos] != kCtrlZ) ++pos;
            if (pos < len) break;
        }
        if (pos == len) return {};
        std::size_t from = pos;
        while (pos<len&& static_cast<unsigned char>(in[pos])> ' ') ++pos;
        if (pos < len) return {in.data() + from, pos - from};
        // The number runs on past the buffer: gather it before the buffer is refilled.
        token.assign(in.data() + from, pos - from);
        while (Fill()) {
            from = pos;
            while (pos<len&& static_cast<unsigned char>(in[pos])> ' ') ++pos;
            token.append(in.data() + from, pos - from);
            if (pos < len) break;
        }
        return token;
    }

    // Hands the characters before the next line end (or ^Z, or the end of the file)
    // to put in runs, at most max of them, and passes them.
    template <class Put>
    void TakeLine(std::size_t max, Put put) {
        while (max > 0 && Fill()) {
            std::size_t from = pos, stop = pos + std::min(max, len - pos);
            while (pos < stop && !IsTextEnd(in[pos])) ++pos;
            put(in.data() + from, pos - from);
            max -= pos - from;
            if (pos < stop) break;
        }
    }

    int Flush() {
        if (out.empty()) return 0;
        int code = h->Write(out.data(), static_cast<std::uint32_t>(out.size()));
        out.clear();
        return code;
    }
};

TextFile::TextFile() : p_(std::make_unique<Impl>()) {}
TextFile::~TextFile() = default;

bool TextFile::IsOpen() const { return p_->h != nullptr; }

int TextFile::Open(std::string_view name) {
    if (int pending = PeekIoResult(); pending != 0) return pending;
    *p_ = Impl{};
    int code = OpenOnDrive(name, false, FileMode::Read, p_->h);
    p_->reading = code == 0;
    return Fail(code);
}

int TextFile::Create(std::string_view name) {
    if (int pending = PeekIoResult(); pending != 0) return pending;
    *p_ = Impl{};
    return Fail(OpenOnDrive(name, true, FileMode::Write, p_->h));
}

int TextFile::Close() {
    // As with DosFile::Close: carried out even while a result is pending.
    if (!p_->h) return PeekIoResult() != 0 ? PeekIoResult() : Fail(err::FileNotOpen);
    int code = p_->reading ? 0 : p_->Flush();
    int closed = p_->h->Close();
    if (code == 0) code = closed;
    *p_ = Impl{};
    if (int pending = PeekIoResult(); pending != 0) return pending;
    return Fail(code);
}

int TextFile::ReadInteger(std::int64_t& value) {
    value = 0;
    if (int code = p_->CheckOpen(true); code != 0) return code;
    std::string_view s = p_->Token();
    if (int pending = PeekIoResult(); pending != 0) return pending;
    return ParseInteger(s, value) ? 0 : Fail(err::BadNumber);
}

int TextFile::ReadReal(double& value) {
    value = 0;
    if (int code = p_->CheckOpen(true); code != 0) return code;
    std::string_view s = p_->Token();
    if (int pending = PeekIoResult(); pending != 0) return pending;
    return ParseReal(s, value) ? 0 : Fail(err::BadNumber);
}

int TextFile::ReadChar(char& c) {
    c = kCtrlZ;
    if (int code = p_->CheckOpen(true); code != 0) return code;
    int b = p_->Peek();
    if (b == kEnd) return 0;
    if (IsLineEnd(b)) {
        c = '\r';
        return 0;
    }
    c = static_cast<char>(b);
    p_->Skip();
    return 0;
}

int TextFile::ReadUpTo(std::size_t max, std::string& out) {
    out.clear();
    if (int code = p_->CheckOpen(true); code != 0) return code;
    p_->TakeLine(max, [&](const char* s, std::size_t n) { out.append(s, n); });
    return PeekIoResult();
}

int TextFile::ReadInto(char* buf, std::size_t max, std::size_t& got) {
    got = 0;
    if (int code = p_->CheckOpen(true); code != 0) return code;
    p_->TakeLine(max, [&](const char* s, std::size_t n) {
        std::copy_n(s, n, buf + got);
        got += n;
    });
    return PeekIoResult();
}

int TextFile::ReadLn() {
    if (int code = p_->CheckOpen(true); code != 0) return code;
    int b;
    while ((b = p_->Peek()) != kEnd && !IsLineEnd(b)) p_->Skip();
    if (b == '\r') {
        p_->Skip();
        if (p_->Peek() == '\n') p_->Skip();
    } else if (b == '\n') {
        p_->Skip();
    }
    return PeekIoResult();
}

bool TextFile::Eof() { return !p_->h || !p_->reading || p_->Peek() == kEnd; }

bool TextFile::Eoln() {
    if (!p_->h || !p_->reading) return true;
    int b = p_->Peek();
    return b == kEnd || IsLineEnd(b);
}

bool TextFile::SeekEof() {
    if (!p_->h || !p_->reading) return true;
    int b;
    while ((b = p_->Peek()) == ' ' || b == '\t' || IsLineEnd(b)) p_->Skip();
    return b == kEnd;
}

bool TextFile::PeekLine(std::string_view& line) {
    line = {};
    if (PeekIoResult() != 0 || !p_->h || !p_->reading || !p_->Fill()) return false;
    const char* from = p_->in.data() + p_->pos;
    const char* end = p_->in.data() + p_->len;
    const char* p = from;
    while (p < end && !IsTextEnd(*p)) ++p;
    if (p == end || *p == kCtrlZ) return false;
    line = std::string_view(from, static_cast<std::size_t>(p - from));
    return true;
}

void TextFile::PassInLine(std::size_t n) { p_->pos += n; }

int TextFile::Write(std::string_view s) {
    if (int code = p_->CheckOpen(false); code != 0) return code;
    p_->out += s;
    if (p_->out.size() >= kBufferBytes) return Fail(p_->Flush());
    return 0;
}

int TextFile::WriteLn(std::string_view s) {
    if (int code = Write(s); code != 0) return code;
    return Write("\r\n");
}

}  // namespace plat::dos
