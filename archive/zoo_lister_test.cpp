#include "archive/zoo_lister.h"

#include "archive/lister_test_support.h"

namespace {

using namespace listertest;
using arch::ListResult;

struct ZooCase {
    const char* fixture;
    ListResult result;
    std::vector<Listed> members;
};

// As lsar -l shows them (LISTINGS.txt), but for the deleted B.EXE of DOS.ZOO, which
// lsar lists and zoo does not, and the spoilt entry CRC of BADCRC.ZOO, which lsar
// does not check. BASIC.ZOO keeps Unix modes; DOS.ZOO the DOS attribute bytes.
const ZooCase kZooCases[] = {
    {"BASIC.ZOO", ListResult::Complete, {kA, kB, kRo, kSubFile}},
    {"DOS.ZOO", ListResult::Complete, {kA, kRo, kSubFileHiddenSystem}},
    {"CUT.ZOO", ListResult::Damaged, {kA, kB}},  // the chain runs past the end
    {"BADCRC.ZOO", ListResult::Damaged, {kA}},   // B.EXE's entry spoilt
    {"X.ZOO", ListResult::Unreadable, {}},
};

class ZooFixtures : public ListerTest, public ::testing::WithParamInterface<ZooCase> {};

TEST_P(ZooFixtures, ListMembersAsZooShowsThem) {
    const ZooCase& c = GetParam();
    const Listing got = ListBytes(arch::ListZoo, ReadFixture(c.fixture));
    EXPECT_EQ(got.result, c.result);
    EXPECT_EQ(got.members, c.members);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ZooFixtures, ::testing::ValuesIn(kZooCases),
                         [](const auto& p) { return TestNameOf(p.param.fixture); });

// --- Archives of the oldest zoo (type-1 entries) and damaged chains, built here ----

constexpr std::uint32_t kTag = 0xFDC4A7DC;
constexpr std::uint32_t kStart = 34;  // the oldest header: 34 bytes

std::string ZooHeader(std::uint32_t minus = 0u - kStart) {
    std::string s = "ZOO 1.50 Archive.\x1a";
    s.resize(20, '\0');
    Put32(s, kTag);
    Put32(s, kStart);
    Put32(s, minus);
    s += '\x01';
    s += '\x00';
    return s;
}

// A type-1 entry: 51 bytes, no variable part, no CRC of its own.
std::string ShortEntry(const std::string& name, std::uint32_t next, std::uint32_t size) {
    std::string s;
    Put32(s, kTag);
    s += '\x01';  // type
    s += '\x00';  // stored
    Put32(s, next);
    Put32(s, 0);  // data position
    Put16(s, static_cast<std::uint32_t>(Date(1988, 7, 1)));
    Put16(s, 0);  // time
    Put16(s, 0);  // data CRC
    Put32(s, size);
    Put32(s, size);
    s += std::string("\x01\x00\x00\x00", 4);  // versions, not deleted, structure
    Put32(s, 0);                              // comment
    Put16(s, 0);
    std::string field = name;
    field.resize(13, '\0');
    return s + field;
}

TEST_F(ListerTest, ZooOfTheOldestKindListsItsShortNames) {
    std::string s = ZooHeader();
    const auto second = static_cast<std::uint32_t>(s.size() + 51);
    s += ShortEntry("OLD.DOC", second, 1200);
    s += ShortEntry("", 0, 0);  // the closing entry
    const Listing got = ListBytes(arch::ListZoo, Bytes(s));
    EXPECT_EQ(got.result, ListResult::Complete);
    EXPECT_EQ(got.members, (std::vector<Listed>{{"OLD.DOC", 1200, Date(1988, 7, 1), 0x20}}));
}

TEST_F(ListerTest, ZooChainPointingBackIsDamageNotALoop) {
    std::string s = ZooHeader();
    s += ShortEntry("LOOP.TXT", kStart, 10);  // names itself as the next entry
    const Listing got = ListBytes(arch::ListZoo, Bytes(s));
    EXPECT_EQ(got.result, ListResult::Damaged);
    EXPECT_EQ(got.members.size(), 1u);
}

TEST_F(ListerTest, ZooHeaderFailingItsOwnCheckIsUnreadable) {
    std::string s = ZooHeader(12345);
    s += ShortEntry("A.TXT", 0, 0);
    EXPECT_EQ(ListBytes(arch::ListZoo, Bytes(s)).result, ListResult::Unreadable);
}

}  // namespace
