#include "app/recovery_file.h"

#include <filesystem>

#include "app/app_test_fixture.h"
#include "tests/support/test_session.h"

namespace {

TEST(RecoveryName, TheCatalogsNameWithTheExtensionRcv) {
    const std::string long80(80, 'N');
    struct Case {
        std::string catalog, recovery;
    } cases[] = {
        {"CATALOG.CAT", "CATALOG.RCV"},         {"WORK", "WORK.RCV"},   {"D:\\CATS\\WORK.CAT", "D:\\CATS\\WORK.RCV"},
        {"D:\\A.B\\CAT", "D:\\A.B\\CAT.RCV"},   {"A:X.CAT", "A:X.RCV"}, {"X.", "X.RCV"},
        {long80, std::string(76, 'N') + ".RCV"}};
    for (const Case& c : cases) EXPECT_EQ(RecoveryName(c.catalog).str(), c.recovery) << c.catalog;
}

class RecoveryNoticeTest : public AppTest {
protected:
    // Gives the file the time now + seconds.
    void Touch(const std::string& name, int seconds) {
        tmp_.File(name, "24        0 0 FFFDISK1:\r\n");
        std::filesystem::last_write_time(tmp_ / name,
                                         std::filesystem::file_time_type::clock::now() + std::chrono::seconds(seconds));
    }
};

// At the next start, before the Read box: while the recovery file is not older than
// the catalog it was kept for.
TEST_F(RecoveryNoticeTest, SaysWhereUnsavedChangesWereKeptWhileTheyAreNewest) {
    struct Case {
        const char* param;   // the catalog named on the command line, or none
        int rcvAge, catAge;  // seconds from now; 1 for no such file
        const char* notice;  // empty: none
    } cases[] = {
        {nullptr, 0, 1, "Unsaved changes of CATALOG.CAT were kept in CATALOG.RCV"},
        {nullptr, 0, -60, "Unsaved changes of CATALOG.CAT were kept in CATALOG.RCV"},
        {nullptr, -60, 0, ""},
        {nullptr, 1, 0, ""},
        {"work.cat", 0, 1, "Unsaved changes of WORK.CAT were kept in WORK.RCV"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(tmp_.path());
        std::filesystem::create_directory(tmp_.path());
        std::string stem = c.param ? "WORK" : "CATALOG";
        if (c.rcvAge != 1) Touch(stem + ".RCV", c.rcvAge);
        if (c.catAge != 1) Touch(stem + ".CAT", c.catAge);
        plat::SetParams(c.param ? std::vector<std::string>{c.param} : std::vector<std::string>{});
        Typed("x");  // the title screen
        std::string row23, row24;
        bool readBoxFirst = false;
        Check([&] {
            row23 = Row(23);
            row24 = Row(24);
            readBoxFirst = Row(8).find("Read Catalog from disk") != std::string::npos;
        });
        if (*c.notice != '\0') {
            Typed(" ");
            Check([&] { EXPECT_NE(Row(8).find("Read Catalog from disk"), std::string::npos); });
        }
        Typed(plat::kEsc);
        StartUp(TestSession());
        EXPECT_EQ(KeysLeft(), 0u);
        if (*c.notice != '\0') {
            EXPECT_NE(row23.find(c.notice), std::string::npos) << row23;
            EXPECT_NE(row24.find("Previous operation was aborted"), std::string::npos) << row24;
            EXPECT_FALSE(readBoxFirst);
        } else {
            EXPECT_TRUE(readBoxFirst) << "no notice: " << row23;
        }
        if (Catalog.Root != nullptr) DeleteSubtree(Catalog.Root);
        Catalog.Root = nullptr;
    }
}

}  // namespace
