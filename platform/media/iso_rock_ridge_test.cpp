// Rock Ridge names from system use areas made by hand: parts, continuation areas, and
// the lengths a damaged or hostile disc gives.
#include "platform/media/iso_rock_ridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// An NM entry with one part of the name. The length is one byte, so part can have at most 250
// characters (5 + 250 = 255).
Bytes Nm(std::string_view part, bool more) {
    std::string e = "NM";
    e += static_cast<char>(5 + part.size());
    e += '\x01';
    e += more ? '\x01' : '\x00';
    e += part;
    return Bytes(e.begin(), e.end());
}

// A number in both byte orders, little-endian first: byte i of v goes to places i and 7 - i, so
// 210h becomes 10 02 00 00 00 00 02 10.
Bytes Both32(std::uint32_t v) {
    Bytes b(8);
    for (int i = 0; i < 4; ++i)
        b[static_cast<std::size_t>(i)] = b[static_cast<std::size_t>(7 - i)] = static_cast<std::uint8_t>(v >> (8 * i));
    return b;
}

// A CE entry: 4 bytes of header and three numbers of 8 bytes each make the 28 of its length byte.
Bytes Ce(std::uint32_t block, std::uint32_t offset, std::uint32_t length) {
    Bytes e = {'C', 'E', 28, 1};
    for (std::uint32_t v : {block, offset, length}) {
        Bytes b = Both32(v);
        e.insert(e.end(), b.begin(), b.end());
    }
    return e;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The lengths given to Ce count whole entries: Nm("second") is 5 + 6 = 11 bytes, and Nm("b") with
// its Ce is 6 + 28 = 34. The area that points at itself is read eight times after the first "a",
// hence eight "b". In the last case four parts give 1000 characters and the fifth adds just 24 of
// its 250, reaching 1024. The area at offset 500 would end at 564, past its block of 512.
TEST(RockRidge, NamesFromPartsAndContinuationAreasWithinTheirBounds) {
    constexpr std::uint32_t kBlock = 512;
    const std::string longPart(250, 'x');
    const struct {
        const char* what;
        Bytes area;
        Bytes block1;  // the disc's second block, where continuation areas point
        std::string name;
    } cases[] = {
        {"one part", Nm("Read me.txt", false), {}, "Read me.txt"},
        {"two parts, other entries between",
         Cat({Nm("Stranded ", true), {'P', 'X', 4, 1}, Nm("on Titan", false)}),
         {},
         "Stranded on Titan"},
        {"the rest in a continuation area", Cat({Nm("first ", true), Ce(1, 16, 11)}),
         Cat({Bytes(16, 0), Nm("second", false)}), "first second"},
        {"\".\" and \"..\" give no name", Bytes{'N', 'M', 5, 1, 2}, {}, ""},
        {"ST ends the area", Cat({{'S', 'T', 4, 1}, Nm("after", false)}), {}, ""},
        {"an entry longer than the area ends it", Cat({Nm("kept", true), {'N', 'M', 200, 1, 0, 'z'}}), {}, "kept"},
        {"an entry shorter than its header ends it", Cat({{'N', 'M', 2, 1}, Nm("lost", false)}), {}, ""},
        {"a continuation area past the disc", Cat({Nm("here", true), Ce(1000, 0, 64)}), {}, "here"},
        {"a continuation area crossing its block", Cat({Nm("here", true), Ce(1, 500, 64)}), Bytes(kBlock, 0), "here"},
        {"a continuation area that points at itself", Cat({Nm("a", true), Ce(1, 0, 34)}),
         Cat({Nm("b", true), Ce(1, 0, 34)}), "abbbbbbbb"},
        {"a name past its bound is cut",
         Cat({Nm(longPart, true), Nm(longPart, true), Nm(longPart, true), Nm(longPart, true), Nm(longPart, true)}),
         {},
         std::string(plat::iso::kMaxRockRidgeName, 'x')},
    };
    for (const auto& c : cases) {
        // Block 0 is filler, so that block1 starts at byte 512, where Ce(1, ...) points. With an
        // empty block1 the disc ends there.
        Bytes disc(kBlock, 0);
        disc.insert(disc.end(), c.block1.begin(), c.block1.end());
        auto io = plat::fat::MakeMemoryImage(disc, false);
        EXPECT_EQ(plat::iso::RockRidgeName(*io, kBlock, c.area.data(), c.area.size()), c.name) << c.what;
    }
}

TEST(RockRidge, TheSpEntryGivesTheBytesToSkip) {
    EXPECT_EQ(plat::iso::SuspSkip(Bytes{'S', 'P', 7, 1, 0xBE, 0xEF, 3}.data(), 7), 3);
    // The second check byte is EEh instead of EFh, so this is no SP entry.
    EXPECT_EQ(plat::iso::SuspSkip(Bytes{'S', 'P', 7, 1, 0xBE, 0xEE, 0}.data(), 7), std::nullopt);
    // The entry is whole, but the size passed is one byte short of it. A skip of 0 would be a
    // valid answer, which is why nullopt is expected and not 0.
    EXPECT_EQ(plat::iso::SuspSkip(Bytes{'S', 'P', 7, 1, 0xBE, 0xEF, 0}.data(), 6), std::nullopt);
}

}  // namespace
