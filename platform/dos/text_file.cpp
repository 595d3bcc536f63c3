// DOS text files: lines of CP437 read as Read and Readln of a Pascal text file read
// them, written with CR LF; buffered both ways.
#include <algorithm>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/pascal_numbers.h"
#include "platform/dos/dos_table.h"
#include "platform/dos/own_file.h"
#include "platform/dos_api/dos.h"
#include "platform/dos_api/dos_file.h"

namespace plat::dos {
namespace {

constexpr std::size_t kBufferBytes = std::size_t{64} * 1024;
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
    Result readError = Result::Ok;  // met while filling the buffer, not yet returned

    // Where a read or a write starts: FileNotOpen when the file is not open,
    // NotOpenForInput or NotOpenForOutput when it is open the other way; Ok to go ahead.
    Result CheckOpen(bool forInput) const {
        if (!h) return Result::FileNotOpen;
        if (reading != forInput) return forInput ? Result::NotOpenForInput : Result::NotOpenForOutput;
        return Result::Ok;
    }

    // The read error the buffer met, handed out once.
    Result TakeReadError() { return std::exchange(readError, Result::Ok); }

    // Refills the buffer once it is used up; false when no byte is left.
    bool Fill() {
        if (pos < len) return true;
        if (atEnd) return false;
        in.resize(kBufferBytes);
        std::uint32_t got = 0;
        Result code = h->Read(in.data(), static_cast<std::uint32_t>(in.size()), got);
        if (Failed(code)) readError = code;
        pos = 0;
        len = got;
        if (Failed(code) || got == 0) atEnd = true;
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

    Result Flush() {
        if (out.empty()) return Result::Ok;
        Result code = h->Write(out.data(), static_cast<std::uint32_t>(out.size()));
        out.clear();
        return code;
    }
};

TextFile::TextFile() : p_(std::make_unique<Impl>()) {}
TextFile::~TextFile() = default;

bool TextFile::IsOpen() const { return p_->h != nullptr; }

Result TextFile::Open(std::string_view name) {
    *p_ = Impl{};
    Result code = OpenOnDrive(name, false, FileMode::Read, p_->h);
    p_->reading = !Failed(code);
    return code;
}

Result TextFile::Create(std::string_view name) {
    *p_ = Impl{};
    return OpenOnDrive(name, true, FileMode::Write, p_->h);
}

Result TextFile::CreateOwn(std::string_view name) {
    *p_ = Impl{};
    return plat::CreateOwnFileAt(name, p_->h);
}

Result TextFile::Close() {
    if (!p_->h) return Result::FileNotOpen;
    Result r = p_->reading ? Result::Ok : p_->Flush();
    Result closed = p_->h->Close();
    if (!Failed(r)) r = closed;
    *p_ = Impl{};
    return r;
}

Result TextFile::ReadInteger(std::int64_t& value) {
    value = 0;
    if (Result r = p_->CheckOpen(true); Failed(r)) return r;
    if (Result r = p_->TakeReadError(); Failed(r)) return r;
    std::string_view s = p_->Token();
    if (Result r = p_->TakeReadError(); Failed(r)) return r;
    return ParseInteger(s, value) ? Result::Ok : Result::BadNumber;
}

Result TextFile::ReadReal(double& value) {
    value = 0;
    if (Result r = p_->CheckOpen(true); Failed(r)) return r;
    if (Result r = p_->TakeReadError(); Failed(r)) return r;
    std::string_view s = p_->Token();
    if (Result r = p_->TakeReadError(); Failed(r)) return r;
    return ParseReal(s, value) ? Result::Ok : Result::BadNumber;
}

Result TextFile::ReadChar(char& c) {
    c = kCtrlZ;
    if (Result r = p_->CheckOpen(true); Failed(r)) return r;
    if (Result r = p_->TakeReadError(); Failed(r)) return r;
    int b = p_->Peek();
    if (b == kEnd) return p_->TakeReadError();
    if (IsLineEnd(b)) {
        c = '\r';
        return Result::Ok;
    }
    c = static_cast<char>(b);
    p_->Skip();
    return Result::Ok;
}

Result TextFile::ReadUpTo(std::size_t max, std::string& out) {
    out.clear();
    if (Result r = p_->CheckOpen(true); Failed(r)) return r;
    if (Result r = p_->TakeReadError(); Failed(r)) return r;
    p_->TakeLine(max, [&](const char* s, std::size_t n) { out.append(s, n); });
    return p_->TakeReadError();
}

Result TextFile::ReadInto(char* buf, std::size_t max, std::size_t& got) {
    got = 0;
    if (Result r = p_->CheckOpen(true); Failed(r)) return r;
    if (Result r = p_->TakeReadError(); Failed(r)) return r;
    p_->TakeLine(max, [&](const char* s, std::size_t n) {
        std::copy_n(s, n, buf + got);
        got += n;
    });
    return p_->TakeReadError();
}

Result TextFile::ReadLn() {
    if (Result r = p_->CheckOpen(true); Failed(r)) return r;
    if (Result r = p_->TakeReadError(); Failed(r)) return r;
    int b;
    while ((b = p_->Peek()) != kEnd && !IsLineEnd(b)) p_->Skip();
    if (b == '\r') {
        p_->Skip();
        if (p_->Peek() == '\n') p_->Skip();
    } else if (b == '\n') {
        p_->Skip();
    }
    return p_->TakeReadError();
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
    if (Failed(p_->readError) || !p_->h || !p_->reading || !p_->Fill()) return false;
    const char* from = p_->in.data() + p_->pos;
    const char* end = p_->in.data() + p_->len;
    const char* p = from;
    while (p < end && !IsTextEnd(*p)) ++p;
    if (p == end || *p == kCtrlZ) return false;
    line = std::string_view(from, static_cast<std::size_t>(p - from));
    return true;
}

void TextFile::PassInLine(std::size_t n) { p_->pos += n; }

Result TextFile::Write(std::string_view s) {
    if (Result r = p_->CheckOpen(false); Failed(r)) return r;
    p_->out += s;
    if (p_->out.size() >= kBufferBytes) return p_->Flush();
    return Result::Ok;
}

Result TextFile::WriteLn(std::string_view s) {
    if (Result r = Write(s); Failed(r)) return r;
    return Write("\r\n");
}

}  // namespace plat::dos
