// DOS text files: lines of CP437 read as Read and Readln of a Pascal text file read
// them, written with CR LF; buffered both ways.
#include <charconv>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/dos_file.h"
#include "platform/dos_table.h"

namespace plat::dos {
namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;
constexpr int kEnd = -1;
constexpr char kCtrlZ = 26;

int Fail(int code) {
    if (code != 0) SetIoResult(code);
    return code;
}

bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }

// [+-]digits[.digits][(e|E)[+-]digits], as a Pascal program writes and reads reals.
bool RealSyntax(std::string_view s) {
    std::size_t i = 0;
    auto digits = [&] {
        std::size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i > from;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (!digits()) return false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == s.size();
}

}  // namespace

struct TextFile::Impl {
    std::unique_ptr<FileHandle> h;
    bool reading = false;
    std::vector<char> in;
    std::size_t pos = 0, len = 0;
    bool atEnd = false;
    std::string out;

    int Peek() {
        if (pos == len && !atEnd) {
            in.resize(kBufferBytes);
            std::uint32_t got = 0;
            int code = h->Read(in.data(), static_cast<std::uint32_t>(in.size()), got);
            if (code != 0) Fail(code);
            pos = 0;
            len = got;
            if (code != 0 || got == 0) atEnd = true;
        }
        if (pos == len) return kEnd;
        char c = in[pos];
        return c == kCtrlZ ? kEnd : static_cast<unsigned char>(c);
    }
    void Skip() { ++pos; }

    // The characters of a number: after blanks, tabs, control characters and line
    // ends, up to the next of them.
    std::string Token() {
        int c;
        while ((c = Peek()) != kEnd && c <= ' ') Skip();
        std::string t;
        while ((c = Peek()) != kEnd && c > ' ') {
            t += static_cast<char>(c);
            Skip();
        }
        return t;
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
    if (int pending = PeekIoResult(); pending != 0) return pending;
    if (!p_->h) return Fail(err::FileNotOpen);
    if (!p_->reading) return Fail(err::NotOpenForInput);
    std::string t = p_->Token();
    if (int pending = PeekIoResult(); pending != 0) return pending;
    std::string_view s = t;
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s[0] == '$') {
        base = 16;
        s.remove_prefix(1);
    }
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v > std::uint64_t(INT64_MAX))
        return Fail(err::BadNumber);
    value = negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
    return 0;
}

int TextFile::ReadReal(double& value) {
    value = 0;
    if (int pending = PeekIoResult(); pending != 0) return pending;
    if (!p_->h) return Fail(err::FileNotOpen);
    if (!p_->reading) return Fail(err::NotOpenForInput);
    std::string t = p_->Token();
    if (int pending = PeekIoResult(); pending != 0) return pending;
    if (!RealSyntax(t)) return Fail(err::BadNumber);
    std::string_view s = t;
    if (s[0] == '+') s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return Fail(err::BadNumber);
    return 0;
}

int TextFile::ReadChar(char& c) {
    c = kCtrlZ;
    if (int pending = PeekIoResult(); pending != 0) return pending;
    if (!p_->h) return Fail(err::FileNotOpen);
    if (!p_->reading) return Fail(err::NotOpenForInput);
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
    if (int pending = PeekIoResult(); pending != 0) return pending;
    if (!p_->h) return Fail(err::FileNotOpen);
    if (!p_->reading) return Fail(err::NotOpenForInput);
    int b;
    while (out.size() < max && (b = p_->Peek()) != kEnd && !IsLineEnd(b)) {
        out += static_cast<char>(b);
        p_->Skip();
    }
    return PeekIoResult();
}

int TextFile::ReadLn() {
    if (int pending = PeekIoResult(); pending != 0) return pending;
    if (!p_->h) return Fail(err::FileNotOpen);
    if (!p_->reading) return Fail(err::NotOpenForInput);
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

int TextFile::Write(std::string_view s) {
    if (int pending = PeekIoResult(); pending != 0) return pending;
    if (!p_->h) return Fail(err::FileNotOpen);
    if (p_->reading) return Fail(err::NotOpenForOutput);
    p_->out += s;
    if (p_->out.size() >= kBufferBytes) return Fail(p_->Flush());
    return 0;
}

int TextFile::WriteLn(std::string_view s) {
    if (int code = Write(s); code != 0) return code;
    return Write("\r\n");
}

}  // namespace plat::dos
