#include "archive/arj_lister.h"

#include <zlib.h>

#include "archive/lister_test_support.h"

namespace {

using namespace listertest;
using arch::ListResult;

struct ArjCase {
    const char* fixture;
    ListResult result;
    std::vector<Listed> members;
};

// As arj v shows them (LISTINGS.txt): Unix modes, so read-only is the only DOS
// attribute besides 20h.
const ArjCase kArjCases[] = {
    {"BASIC.ARJ", ListResult::Complete, {kA, kB, kRo, kSubFile}},
    {"SFX.ARJ", ListResult::Complete, {kA, kB, kRo, kSubFile}},   // bytes in front
    {"CUT.ARJ", ListResult::Damaged, {kA, kB}},                   // cut in B.EXE's data
    {"BADCRC.ARJ", ListResult::Damaged, {kA}},                    // B.EXE's header spoilt
    {"NOEND.ARJ", ListResult::Damaged, {kA, kB, kRo, kSubFile}},  // no end header
    {"X.ARJ", ListResult::Unreadable, {}},
};

class ArjFixtures : public ListerTest, public ::testing::WithParamInterface<ArjCase> {};

TEST_P(ArjFixtures, ListMembersAsArjShowsThem) {
    const ArjCase& c = GetParam();
    const Listing got = ListBytes(arch::ListArj, ReadFixture(c.fixture));
    EXPECT_EQ(got.result, c.result);
    EXPECT_EQ(got.members, c.members);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ArjFixtures, ::testing::ValuesIn(kArjCases),
                         [](const auto& p) { return TestNameOf(p.param.fixture); });

// --- Headers that the Unix arj does not write, built here ----------------------

std::uint32_t Crc(const std::string& s) {
    return static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

constexpr std::uint8_t kMsDos = 0, kAmiga = 3;
constexpr std::uint8_t kFile = 0, kMainHeader = 2, kDirectory = 3, kVolumeLabel = 4;
constexpr std::uint32_t kDosStamp = (static_cast<std::uint32_t>(Date(1991, 3, 4)) << 16) | 0x6000;

struct RawArj {
    std::string name;
    std::uint8_t type = kFile;
    std::uint16_t mode = 0x20;
    std::uint8_t host = kMsDos;
    std::uint32_t size = 0;  // of the (stored) data that follows
    std::string ext;         // one extended header, when not empty
    bool spoilExtCrc = false;
};

RawArj Arj(std::string name, std::uint8_t type = kFile, std::uint16_t mode = 0x20, std::uint8_t host = kMsDos,
           std::uint32_t size = 0, std::string ext = "", bool spoilExtCrc = false) {
    return {std::move(name), type, mode, host, size, std::move(ext), spoilExtCrc};
}

// One block: id, size, basic header, its CRC, the extended headers and the data.
std::string ArjBlock(const RawArj& m) {
    std::string basic;
    basic += static_cast<char>(30);  // first header size: no extra data
    basic += static_cast<char>(11);
    basic += static_cast<char>(1);
    basic += static_cast<char>(m.host);
    basic += '\0';  // flags
    basic += '\0';  // method: stored
    basic += static_cast<char>(m.type);
    basic += '\0';
    Put32(basic, kDosStamp);
    Put32(basic, m.size);  // packed
    Put32(basic, m.size);  // original
    Put32(basic, 0);       // data CRC
    Put16(basic, 0);       // where the name follows the path
    Put16(basic, m.mode);
    Put16(basic, 0);  // host data
    basic += m.name;
    basic += '\0';
    basic += '\0';  // comment
    std::string s = "\x60\xEA";
    Put16(s, static_cast<std::uint32_t>(basic.size()));
    s += basic;
    Put32(s, Crc(basic));
    if (!m.ext.empty()) {
        Put16(s, static_cast<std::uint32_t>(m.ext.size()));
        s += m.ext;
        Put32(s, Crc(m.ext) ^ (m.spoilExtCrc ? 1u : 0u));
    }
    Put16(s, 0);
    s.append(m.size, 'd');
    return s;
}

std::vector<std::uint8_t> ArjArchive(const std::vector<RawArj>& members) {
    std::string s = ArjBlock(Arj("T.ARJ", kMainHeader));
    for (const RawArj& m : members) s += ArjBlock(m);
    s += std::string("\x60\xEA\0\0", 4);
    return Bytes(s);
}

TEST_F(ListerTest, ArjFromDosKeepsTheAttributeBytesAndDirectoriesButNoLabels) {
    const auto bytes = ArjArchive({
        Arj("README.TXT", kFile, 0x27, kMsDos, 5),
        Arj("DOCS", kDirectory, 0x10),
        Arj("LABEL", kVolumeLabel),
        Arj("AMIGA.TXT", kFile, 0x1234, kAmiga, 0, "extended header"),
    });
    const Listing got = ListBytes(arch::ListArj, bytes);
    EXPECT_EQ(got.result, ListResult::Complete);
    const int date = Date(1991, 3, 4);
    EXPECT_EQ(got.members, (std::vector<Listed>{
                               {"README.TXT", 5, date, 0x27}, {"DOCS", 0, date, 0x10}, {"AMIGA.TXT", 0, date, 0x20}}));
}

TEST_F(ListerTest, ArjExtendedHeaderFailingItsCrcIsDamage) {
    const auto bytes = ArjArchive({
        Arj("A.TXT"),
        Arj("B.TXT", kFile, 0x20, kMsDos, 0, "extended header", true),
    });
    const Listing got = ListBytes(arch::ListArj, bytes);
    EXPECT_EQ(got.result, ListResult::Damaged);
    EXPECT_EQ(got.members, (std::vector<Listed>{{"A.TXT", 0, Date(1991, 3, 4), 0x20}}));
}

}  // namespace
