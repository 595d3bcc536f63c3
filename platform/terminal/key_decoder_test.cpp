/*
 * Feeds the decoder bytes as a terminal would send them and compares the keys and pasted text that
 * come out. Bursts supplies the bytes and turns the gap after a burst into one failed read for a
 * caller with a time limit, while a caller without one reads on. The decoder puts a short limit on
 * the rest of an escape sequence, so a gap can cut a sequence without ending the run.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Bytes in bursts: within a burst they arrive at once; between two bursts the
// terminal pauses longer than any escape timeout.
class Bursts : public plat::KeyByteSource {
public:
    explicit Bursts(std::vector<std::string> bursts) : bursts_(std::move(bursts)) {}
    int Next(int timeoutMs) override {
        while (burst_ < bursts_.size()) {
            // The cast keeps bytes from 0x80 up positive: as a signed char 0xC3 would be -61,
            // which the decoder takes for no byte.
            if (pos_ < bursts_[burst_].size()) return static_cast<unsigned char>(bursts_[burst_][pos_++]);
            if (timeoutMs >= 0 && !paused_) {  // the pause after a burst
                paused_ = true;
                return -1;
            }
            // Reached by a read without limit, or by a timed one once the pause was reported. For
            // the bursts Esc and c, the timed read after Esc gets -1 and the next unlimited read
            // goes on to c.
            ++burst_;
            pos_ = 0;
            paused_ = false;
        }
        return -1;
    }

private:
    std::vector<std::string> bursts_;
    std::size_t burst_ = 0, pos_ = 0;
    bool paused_ = false;
};

std::string Ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

std::string DecodeAll(std::vector<std::string> bursts) {
    Bursts src(std::move(bursts));
    plat::KeyDecoder dec;
    std::string out, pasted;
    // Decode appends, so out collects the keys of all calls; the loop ends when a read without
    // limit finds no burst left.
    while (dec.Decode(src, -1, out, pasted)) {
    }
    return out;
}

struct Case {
    const char* name;
    std::string bytes;
    std::string keys;
};

TEST(KeyDecoder, TableOfSequences) {
    // A hex escape takes in every hex digit after it, so an Esc followed by c has to be split into
    // two literals. Among the modified keys, [1;2P becomes [1P and then [P, which is F1. The
    // control glyph U+263A is code 1 in CP437, below 0x20, and gives nothing.
    const Case cases[] = {
        {"xterm arrows", "\x1b[A\x1b[B\x1b[D\x1b[C", Ext(0x48) + Ext(0x50) + Ext(0x4B) + Ext(0x4D)},
        {"application arrows", "\x1bOA\x1bOB\x1bOD\x1bOC", Ext(0x48) + Ext(0x50) + Ext(0x4B) + Ext(0x4D)},
        {"xterm Home End", "\x1b[H\x1b[F\x1bOH\x1bOF", Ext(0x47) + Ext(0x4F) + Ext(0x47) + Ext(0x4F)},
        {"vt220 Home End", "\x1b[1~\x1b[4~\x1b[7~\x1b[8~", Ext(0x47) + Ext(0x4F) + Ext(0x47) + Ext(0x4F)},
        {"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", Ext(0x52) + Ext(0x53) + Ext(0x49) + Ext(0x51)},
        {"xterm F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", Ext(0x3B) + Ext(0x3C) + Ext(0x3D) + Ext(0x3E)},
        {"vt220 F1-F5", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
         Ext(0x3B) + Ext(0x3C) + Ext(0x3D) + Ext(0x3E) + Ext(0x3F)},
        {"F6-F10", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
         Ext(0x40) + Ext(0x41) + Ext(0x42) + Ext(0x43) + Ext(0x44)},
        {"linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
         Ext(0x3B) + Ext(0x3C) + Ext(0x3D) + Ext(0x3E) + Ext(0x3F)},
        {"modifiers dropped", "\x1b[1;5A\x1b[3;2~\x1b[1;2P", Ext(0x48) + Ext(0x53) + Ext(0x3B)},
        {"Alt+letters",
         "\x1b"
         "c"
         "\x1b"
         "Q"
         "\x1b"
         "m",
         Ext(0x2E) + Ext(0x10) + Ext(0x32)},
        {"Alt+O is no SS3", "\x1bO", Ext(0x18)},
        {"Enter Tab", "\r\t", "\r\t"},
        {"Backspace both ways", "\x08\x7f", "\x08\x08"},
        {"Ctrl+letters", "\x01\x03\x1a", "\x01\x03\x1a"},
        {"NUL dropped", std::string("a\0b", 3), "ab"},
        {"UTF-8 to CP437", "\xc3\xa9\xe2\x95\x94\xc2\xbb", "\x82\xc9\xaf"},
        {"UTF-8 CP437 lacks", "x\xe2\x82\xacy\xf0\x9f\x98\x80z", "xyz"},
        {"control glyph not typed", "\xe2\x98\xba", ""},
        {"stray continuation",
         "\x80\xbf"
         "a",
         "a"},
        {"cut UTF-8 then key",
         "\xc3"
         "a",
         "a"},
        {"unknown sequence dropped", "\x1b[99~x", "x"},
        {"Esc Esc", "\x1b\x1b", "\x1b\x1b"},
        {"Esc then digit",
         "\x1b"
         "1",
         "\x1b"
         "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeAll({c.bytes}), c.keys) << c.name;
}

TEST(KeyDecoder, EscAloneAfterPause) {
    // Esc, a pause, then a letter: Esc and the letter, not Alt+letter.
    EXPECT_EQ(DecodeAll({"\x1b", "c"}),
              "\x1b"
              "c");
    // Esc [ then a pause: a cut sequence gives no key; the next key is intact.
    EXPECT_EQ(DecodeAll({"\x1b[", "x"}), "x");
}

TEST(KeyDecoder, OneKeyPerCall) {
    Bursts src({"\x1b[Aq"});
    plat::KeyDecoder dec;
    std::string out, pasted;
    ASSERT_TRUE(dec.Decode(src, 0, out, pasted));
    EXPECT_EQ(out, Ext(0x48));
    ASSERT_TRUE(dec.Decode(src, 0, out, pasted));
    EXPECT_EQ(out, Ext(0x48) + "q");
    EXPECT_FALSE(dec.Decode(src, 0, out, pasted));
}

TEST(KeyDecoder, ByteAfterCutSequenceStartsNextKey) {
    Bursts src(
        {"\x1b[1\x1b"
         "c"});
    plat::KeyDecoder dec;
    std::string out, pasted;
    // True says that bytes came, not that a key did. The second Esc cannot belong to the sequence,
    // so it is held back and then makes Alt+C, 0x2E, with the c.
    ASSERT_TRUE(dec.Decode(src, 0, out, pasted));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(dec.HasPending());
    ASSERT_TRUE(dec.Decode(src, 0, out, pasted));
    EXPECT_EQ(out, Ext(0x2E));
}

struct PasteCase {
    const char* name;
    std::vector<std::string> bursts;
    std::string keys, pasted;
};

TEST(KeyDecoder, BracketedPasteGivesTextApartFromKeys) {
    const std::string start = "\x1b[200~", end = "\x1b[201~";
    // With CR LF, the CR cuts the text after "one", the end mark lifts the cut, and the last CR is
    // a key again. An end mark outside a paste is a sequence the decoder's table lacks, so it
    // gives nothing.
    const PasteCase cases[] = {
        {"text between keys", {"a" + start + "hello world" + end + "b"}, "ab", "hello world"},
        {"control characters dropped",
         {start +
          "a\tb\x01"
          "c\x7f"
          "d\x08" +
          end},
         "",
         "abcd"},
        {"CR LF ends the text", {start + "one\r\ntwo" + end + "\r"}, "\r", "one"},
        {"LF ends the text", {start + "one\ntwo\nthree" + end}, "", "one"},
        {"UTF-8 to CP437", {start + "\xc3\xa9t\xc3\xa9\xe2\x82\xac" + end}, "", "\x82t\x82"},
        {"sequences inside dropped", {start + "a\x1b[Ab\x1b[3;5~c" + end}, "", "abc"},
        {"Esc inside dropped",
         {start +
          "a\x1b"
          "b" +
          end},
         "",
         "ab"},
        {"keys after the end", {start + "x" + end + "\x1b[A"}, Ext(0x48), "x"},
        {"text in pieces", {start + "abc", "def" + end, "g"}, "g", "abcdef"},
        {"end alone is nothing", {end + "q"}, "q", ""},
    };
    for (const PasteCase& c : cases) {
        Bursts src(c.bursts);
        plat::KeyDecoder dec;
        std::string keys, pasted;
        while (dec.Decode(src, -1, keys, pasted)) {
        }
        EXPECT_EQ(keys, c.keys) << c.name;
        EXPECT_EQ(pasted, c.pasted) << c.name;
        // A missed end mark would leave the decoder in the paste, and later keys would be taken
        // for text.
        EXPECT_FALSE(dec.InPaste()) << c.name;
    }
}

}  // namespace
