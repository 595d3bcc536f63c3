#include "platform/base/cp437_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp437Names, HostNamesBecomeCp437WithUnderscoresForWhatDoesNotFit) {
    struct Case {
        const char* host;
        std::string cp437;
        bool lossless;
    } cases[] = {
        {"README.TXT", "README.TXT", true},
        {"caf\xc3\xa9", "caf\x82", true},                        // é
        {"\xe2\x95\x94\xc3\xbf\xc2\xa0", "\xC9\x98\xFF", true},  // ╔ ÿ no-break space
        {"stra\xc3\x9f"
         "e",
         "stra\xE1"
         "e",
         true},                      // ß
        {"\xce\xb2", "\xE1", true},  // β, written for the sharp s
        {"a\xe2\x82\xac"
         "b",
         "a_b", false},                    // € is not in CP437
        {"\xe2\x98\xba", "_", false},      // ☺ is the glyph of code 1, no name byte
        {"\xe2\x8c\x82", "_", false},      // ⌂ likewise for 127
        {"tab\there", "tab_here", false},  // control character
        {"x\x7fy", "x_y", false},
        {"\xff"
         "a",
         "_a", false},                     // never valid UTF-8
        {"\xc3", "_", false},              // cut short
        {"\xe0\x80\xaf", "___", false},    // overlong: each byte counts
        {"\xed\xa0\x80", "___", false},    // a surrogate
        {"\xf0\x9f\x98\x80", "_", false},  // outside CP437 entirely
    };
    for (const Case& c : cases) {
        std::string out = "old";
        EXPECT_EQ(plat::names::HostToCp437(c.host, out), c.lossless) << c.host;
        EXPECT_EQ(out, c.cp437) << c.host;
    }
}

TEST(Cp437Names, Cp437NamesBecomeUtf8WithLowBytesAsThemselves) {
    EXPECT_EQ(plat::names::Cp437ToHost("caf\x82"), "caf\xc3\xa9");
    EXPECT_EQ(plat::names::Cp437ToHost("\xC9\xE1\xFF"), "\xe2\x95\x94\xc3\x9f\xc2\xa0");
    EXPECT_EQ(plat::names::Cp437ToHost("a\x01\x1f\x7f"), "a\x01\x1f\x7f");
    for (int code = 0x20; code < 0x100; ++code) {
        if (code == 0x7F) continue;
        std::string back;
        std::string name(1, static_cast<char>(code));
        EXPECT_TRUE(plat::names::HostToCp437(plat::names::Cp437ToHost(name), back)) << code;
        EXPECT_EQ(back, name) << code;
    }
}

}  // namespace
