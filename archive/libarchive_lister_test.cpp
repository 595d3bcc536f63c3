#include "archive/libarchive_lister.h"

#include <algorithm>

#include "archive/lister_test_support.h"

namespace {

using namespace listertest;
using arch::ListResult;

struct KindCase {
    const char* fixture;
    ListResult result;
    std::vector<Listed> members;
};

const Listed kSub{"SUB", 0, Date(1992, 8, 9), 0x10};
const Listed kSubSlash{"SUB/", 0, Date(1992, 8, 9), 0x10};
const Listed kRoNoAttr{"RO.TXT", 11, Date(1996, 1, 2), 0x20};  // gcab keeps no read-only

// As bsdtar -tv and 7z l show them (LISTINGS.txt); the DOS attribute bytes of the RAR
// archives from DOS and Windows as lsar -L shows them (R4DOS.RAR, R5DOS.RAR).
const KindCase kKindCases[] = {
    {"R4BASIC.RAR", ListResult::Complete, {kSub, kA, kB, kRo, kSubFile}},
    {"R4DOS.RAR", ListResult::Complete, {kSub, kA, kRo, kSubFileHiddenSystem}},
    {"R5BASIC.RAR", ListResult::Complete, {kSub, kA, kB, kRo, kSubFile, kCafe}},
    {"R5DOS.RAR", ListResult::Complete, {kSub, kA, kRo, kSubFileHiddenSystem}},
    {"R4CUT.RAR", ListResult::Damaged, {kSub, kA, kB}},  // cut in B.EXE's data
    {"R4BADCRC.RAR", ListResult::Damaged, {kSub, kA}},   // B.EXE's header spoilt
    {"R5BADCRC.RAR", ListResult::Damaged, {kSub, kA}},
    {"BASIC.7Z", ListResult::Complete, {kSubSlash, kA, kB, kCafe, kRo, kSubFile}},
    {"CUT.7Z", ListResult::Damaged, {}},  // its headers were at the end: its signature stays
    {"BASIC.CAB", ListResult::Complete, {kA, kB, kRoNoAttr, kSubFile}},
    {"CUTDATA.CAB", ListResult::Complete, {kA, kB, kRoNoAttr, kSubFile}},  // no data is read
    {"CUT.CAB", ListResult::Damaged, {}},                                  // cut in the file entries
    {"BASIC.TAR", ListResult::Complete, {kSubSlash, kSubFile, kA, kB, kRo, kCafe}},
    {"CUT.TAR", ListResult::Damaged, {kSubSlash, kSubFile, kA, kB}},
    {"BADSUM.TAR", ListResult::Damaged, {kSubSlash, kSubFile, kA}},
    {"BASIC.TGZ", ListResult::Complete, {kSubSlash, kSubFile, kA, kB, kRo, kCafe}},
    {"NOTRAIL.TGZ", ListResult::Damaged, {kSubSlash, kSubFile, kA, kB, kRo, kCafe}},  // as GNU tar lists it
    {"X.GZ", ListResult::Unreadable, {}},
    {"BASIC.ARJ", ListResult::Unreadable, {}},  // a kind not enabled
};

class KindFixtures : public ListerTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(KindFixtures, ListMembersAsTheToolsShowThem) {
    const KindCase& c = GetParam();
    const Listing got = ListBytes(arch::ListWithLibarchive, ReadFixture(c.fixture));
    EXPECT_EQ(got.result, c.result);
    EXPECT_EQ(got.members, c.members);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, KindFixtures, ::testing::ValuesIn(kKindCases),
                         [](const auto& p) { return TestNameOf(p.param.fixture); });

// Gives the bytes below failFrom, then fails as a disk read would.
class FailingSource final : public arch::ByteSource {
public:
    FailingSource(std::vector<std::uint8_t> bytes, std::uint64_t failFrom)
        : bytes_(std::move(bytes)), failFrom_(failFrom) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    bool ReadAt(std::uint64_t pos, std::span<std::uint8_t> buf, std::size_t& got) override {
        got = 0;
        if (pos >= failFrom_) return false;
        got = static_cast<std::size_t>(std::min<std::uint64_t>(buf.size(), failFrom_ - pos));
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(pos), got, buf.begin());
        return true;
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::uint64_t failFrom_;
};

TEST_F(ListerTest, ReadErrorMidwayKeepsTheMembersBefore) {
    // BASIC.TAR has B.EXE's data at 3072 to 4802 and RO.TXT's header at 5120.
    FailingSource source(ReadFixture("BASIC.TAR"), 4096);
    CollectingSink sink;
    EXPECT_EQ(arch::ListWithLibarchive(source, sink), ListResult::Damaged);
    EXPECT_EQ(sink.members, (std::vector<Listed>{kSubSlash, kSubFile, kA, kB}));
}

// A first header damaged where the signature is intact (damaged/MAKE_DAMAGED.sh): a
// damaged archive with no members, not some other file.
TEST_F(ListerTest, ADamagedFirstHeaderAfterTheSignatureIsDamage) {
    for (const char* fixture : {"HEAD.RAR", "HEAD.7Z", "HEAD.CAB", "HEAD.TAR"}) {
        const Listing got = ListBytes(arch::ListWithLibarchive, ReadFixture(std::string("../damaged/") + fixture));
        EXPECT_EQ(got.result, ListResult::Damaged) << fixture;
        EXPECT_TRUE(got.members.empty()) << fixture;
    }
}

// gzip streams whose CRC-32 or length does not match what inflates, in one member or
// the first of two (archive/fixtures/damaged/MAKE_DAMAGED.sh): the members listed
// before the check stay, and the archive is damaged; two sound members list as one
// stream.
TEST_F(ListerTest, GzipChecksAreMadeAtTheEndOfEveryMember) {
    const std::vector<Listed> all{kSubSlash, kSubFile, kA, kB, kRo, kCafe};
    const KindCase cases[] = {
        {"BADCRC.TGZ", ListResult::Damaged, all},
        {"BADLEN.TGZ", ListResult::Damaged, all},
        {"MULTI.TGZ", ListResult::Complete, all},
        {"MULTIBAD.TGZ", ListResult::Damaged, {kSubSlash, kSubFile, kA, kB}},  // the first ends in B.EXE's data
    };
    for (const KindCase& c : cases) {
        const Listing got = ListBytes(arch::ListWithLibarchive, ReadFixture(std::string("../damaged/") + c.fixture));
        EXPECT_EQ(got.result, c.result) << c.fixture;
        EXPECT_EQ(got.members, c.members) << c.fixture;
    }
}

}  // namespace
