// What the DOS layer gives for images that are no medium or are damaged: the
// drive's own code, the entries read before the damage and then the disk error, and
// names and labels whose bytes would break a catalog line.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>

#include "platform/dos_api/dos.h"
#include "platform/dos_api/dos_file.h"
#include "platform/media/fat_test_util.h"

namespace {

using namespace fat_test;
namespace dos = plat::dos;

class ImageErrors : public ::testing::Test {
protected:
    void SetUp() override { dos::ResetDrives(); }
    void TearDown() override { dos::ResetDrives(); }

    // The names a search of pattern gives, and the result that ended it.
    static std::vector<std::string> Search(std::string_view pattern, int& end) {
        std::vector<std::string> names;
        dos::SearchRec rec;
        dos::Result r = dos::FindFirst(pattern, 0x12, rec);
        for (; r == dos::Result::Ok; r = dos::FindNext(rec)) names.push_back(rec.Name.str());
        end = dos::Number(r);
        return names;
    }

    // The label search of drive (1 = A:): the label, or the code that failed it.
    static std::string LabelSearch(int drive) {
        std::array<std::uint8_t, dos::kFcbSize> fcb{}, dta{};
        fcb[0] = 0xFF;
        fcb[6] = dos::attr::VolumeId;
        fcb[7] = static_cast<std::uint8_t>(drive);
        std::memset(fcb.data() + 8, '?', 11);
        if (dos::Result r = dos::FcbSearchFirst(fcb.data(), dta.data()); Failed(r))
            return "error " + std::to_string(dos::Number(r));
        return std::string(reinterpret_cast<const char*>(dta.data() + 8), 11);
    }

    TempDir t_;
};

TEST_F(ImageErrors, FileThatHoldsNoMediumIsUnknownMediaType) {
    std::vector<unsigned char> zip = ReadHostFile(std::string(DEXLO_SOURCE_DIR) + "/archive/fixtures/BASIC.ZIP");
    std::vector<unsigned char> iso = ReadHostFile(Fixture("cdrom.iso"));
    iso[16 * 2048 + 156] = 0;  // the root record of its volume descriptor
    std::vector<unsigned char> imd = ReadHostFile(Fixture("label360.imd"));
    // cut inside its first track's header: not one sector of it can be read
    imd.resize(static_cast<std::size_t>(std::find(imd.begin(), imd.end(), 0x1A) - imd.begin()) + 4);
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"a.zip", zip},
        {"zeros.img", std::vector<unsigned char>(std::size_t{64} * 1024, 0)},
        {"short.img", std::vector<unsigned char>(300, 0xF6)},
        {"empty.img", {}},
        {"disc.iso", iso},
        {"cut.imd", imd},
    };
    for (const auto& c : cases) {
        std::string path = t_.File(c.name);
        WriteHostFile(path, c.bytes);
        ASSERT_TRUE(dos::MountDrive('E', path));
        EXPECT_EQ(plat::dos::Number(dos::ChDir("E:\\")), 157) << c.name;
        int end = 0;
        Search("E:\\*.*", end);
        EXPECT_EQ(end, 157) << c.name;
        EXPECT_EQ(LabelSearch(5), "error 157") << c.name;
    }
}

TEST_F(ImageErrors, DirectoryReadToADamageGivesItsEntriesThenTheError) {
    // MANY in blank160.img: 22 entries over two clusters of one sector; the image is
    // cut inside the second, or its chain loops back to the first.
    std::string cut = t_.Copy("blank160.img", "cut.img");
    std::string loop = t_.Copy("blank160.img", "loop.img");
    auto d = plat::MakeImageDrive(cut);
    plat::DirEntry many;
    ASSERT_EQ(d->Lookup({}, "MANY", many), plat::dos::Result::Ok);
    std::vector<unsigned char> b = ReadHostFile(cut);
    unsigned first = 0;
    for (std::size_t at = std::size_t{3} * 512; at < std::size_t{7} * 512; at += 32)
        if (std::memcmp(b.data() + at, "MANY       ", 11) == 0) first = Le16At(b, at + 26);
    ASSERT_GE(first, 2u);
    unsigned second = Le16At(b, 512 + first + first / 2) >> ((first & 1) * 4) & 0xFFF;
    fs::resize_file(cut, (7 + second - 2) * 512 + 100);  // data at sector 7 (cluster 2)
    SetFat12(loop, first, first);

    ASSERT_TRUE(dos::MountDrive('A', cut));
    ASSERT_TRUE(dos::MountDrive('B', loop));
    for (const char* pattern : {"A:\\MANY\\*.*", "B:\\MANY\\*.*"}) {
        int end = 0;
        std::vector<std::string> names = Search(pattern, end);
        ASSERT_EQ(names.size(), 16u) << pattern;  // the first cluster, once
        EXPECT_EQ(names[2], "F01.TXT");
        EXPECT_EQ(end, std::string(pattern)[0] == 'A' ? 161 : 100) << pattern;
    }
    // A name found before the damage can still be opened and entered.
    dos::DosFile f;
    EXPECT_EQ(plat::dos::Number(f.Open("A:\\MANY\\F01.TXT")), 0);
    EXPECT_EQ(plat::dos::Number(f.Close()), 0);
    EXPECT_EQ(plat::dos::Number(dos::ChDir("A:\\MANY")), 0);
}

TEST_F(ImageErrors, FailedLabelSearchIsAnErrorNotNoLabel) {
    std::string cut = t_.Copy("label360.img", "cut.img");
    fs::resize_file(cut, std::uintmax_t{5} * 512);  // the root starts at sector 5
    ASSERT_TRUE(dos::MountDrive('A', cut));
    ASSERT_TRUE(dos::MountDrive('B', t_.Copy("blank160.img")));
    EXPECT_EQ(LabelSearch(1), "error 161");
    EXPECT_EQ(LabelSearch(2), "error 18");  // no label
    int end = 0;
    EXPECT_TRUE(Search("A:\\*.*", end).empty());
    EXPECT_EQ(end, 161);
}

TEST_F(ImageErrors, NameAndLabelBytesThatBreakLinesBecomeUnderscores) {
    ASSERT_TRUE(dos::MountDrive('A', Fixture("ctlname.img")));
    int end = 0;
    EXPECT_EQ(Search("A:\\*.*", end), (std::vector<std::string>{"A_B.TXT", "C_D.TXT", "E_F.TXT"}));
    EXPECT_EQ(end, 18);
    EXPECT_EQ(LabelSearch(1), "CTL_LABEL_ ");
    dos::DosFile f;
    ASSERT_EQ(plat::dos::Number(f.Open("A:\\C_D.TXT")), 0);
    char buf[16];
    std::uint32_t got = 0;
    ASSERT_EQ(plat::dos::Number(f.BlockRead(buf, sizeof buf, got)), 0);
    EXPECT_EQ(std::string(buf, got), "CXD\r\n");
    EXPECT_EQ(plat::dos::Number(f.Close()), 0);
}

}  // namespace
