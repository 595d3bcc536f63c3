// Turns the bytes a terminal sends into PC keys: a CP437 character, or 0 followed by
// a scan code for the extended keys. Escape sequences of the xterm, vt220 and Linux
// console families are looked up in one table; Esc followed at once by a letter is
// Alt+letter; Esc alone is Esc once a short pause has passed; UTF-8 becomes CP437.
// A bracketed paste (Esc [200~ text Esc [201~) gives the text's characters apart from
// the keys: control characters are dropped, and a line break ends the text (what
// follows it up to the paste's end is dropped), so that a paste never acts as a key.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// Where the decoder takes its bytes from: the terminal, or a string in tests.
class KeyByteSource {
public:
    virtual ~KeyByteSource() = default;
    // The next byte, waiting at most timeoutMs (negative: without limit); -1 when
    // none came in that time.
    virtual int Next(int timeoutMs) = 0;
};

// How long the rest of an escape sequence may take to arrive.
constexpr int kEscPauseMs = 25;

class KeyDecoder {
public:
    // Takes one key press (or one piece of a paste) from src, waiting at most
    // timeoutMs for its first byte, and appends its PC bytes to keys (nothing for a
    // sequence it does not know) or the pasted characters to pasted. False when no
    // byte came.
    bool Decode(KeyByteSource& src, int timeoutMs, std::string& keys, std::string& pasted);
    // A byte read ahead is waiting to start the next key.
    bool HasPending() const { return pending_ >= 0; }
    // Inside a paste: its end has not come yet.
    bool InPaste() const { return inPaste_; }
    void Reset() {
        pending_ = -1;
        inPaste_ = pasteCut_ = false;
    }

private:
    int Take(KeyByteSource& src, int timeoutMs);
    void DecodeEscape(KeyByteSource& src, std::string& out);
    void DecodeUtf8(KeyByteSource& src, unsigned char lead, std::string& out);
    void DecodePasted(KeyByteSource& src, int b, std::string& pasted);

    int pending_ = -1;
    bool inPaste_ = false;
    bool pasteCut_ = false;  // a line break came: the rest of this paste is dropped
};

}  // namespace plat
