// Turns the bytes a terminal sends into PC keys: a CP437 character, or 0 followed by
// a scan code for the extended keys. Escape sequences of the xterm, vt220 and Linux
// console families are looked up in one table; Esc followed at once by a letter is
// Alt+letter; Esc alone is Esc once a short pause has passed; UTF-8 becomes CP437.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// Where the decoder takes its bytes from: the terminal, or a string in tests.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // The next byte, waiting at most timeoutMs (negative: without limit); -1 when
    // none came in that time.
    virtual int Next(int timeoutMs) = 0;
};

// How long the rest of an escape sequence may take to arrive.
constexpr int kEscPauseMs = 25;

class KeyDecoder {
public:
    // Takes one key press from src, waiting at most timeoutMs for its first byte,
    // and appends its PC bytes to out (nothing for a sequence it does not know).
    // False when no byte came.
    bool Decode(ByteSource& src, int timeoutMs, std::string& out);
    // A byte read ahead is waiting to start the next key.
    bool HasPending() const { return pending_ >= 0; }
    void Reset() { pending_ = -1; }

private:
    int Take(ByteSource& src, int timeoutMs);
    void DecodeEscape(ByteSource& src, std::string& out);
    void DecodeUtf8(ByteSource& src, unsigned char lead, std::string& out);

    int pending_ = -1;
};

}  // namespace plat
