// The directory scan over a host tree mounted as drive D:.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalog/catalog_node.h"
#include "platform/dos_api/dos.h"
#include "platform/dos_api/dos_dir.h"
#include "reader/reader.h"
#include "tests/support/catalog_nodes.h"
#include "tests/support/session_test.h"
#include "tests/support/temp_tree.h"

namespace {

class ScanTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        plat::dos::ResetDrives();
        plat::dos::MountDrive('D', tree.path());
        ASSERT_EQ(plat::dos::Number(plat::dos::ChDir("D:\\")), 0);
        volume_ = MakeNode("DEEP:", kVolumeAttr);
    }
    void TearDown() override {
        DeleteSubtree(volume_);
        plat::dos::ResetDrives();
    }
    static plat::dos::Dir Root() {
        plat::dos::Dir root;
        (void)plat::dos::OpenDir("D:\\", root);
        return root;
    }
    int DirNodes() const {
        int n = 0;
        for (CatalogNode* d = volume_->Child(); d; d = d->Next()) ++n;
        return n;
    }
    CatalogNode* DirNode(const std::string& path) const {
        for (CatalogNode* d = volume_->Child(); d; d = d->Next())
            if (CommentText(d) == path) return d;
        return nullptr;
    }

    TempTree tree;
    CatalogNode* volume_ = nullptr;
};

// A real directory the user may not read is said once for the volume; a link to a
// directory is skipped without a word. (Root reads every directory: skipped as root.)
TEST_F(ScanTest, DirectoriesThatCannotBeReadAreReportedOnce) {
    if (geteuid() == 0) GTEST_SKIP() << "root may read any directory";
    tree.File("LOCKED/SECRET.TXT");
    tree.File("LOCKED2/SECRET.TXT");
    tree.File("ZZZ/AFTER.TXT");
    std::filesystem::create_directory_symlink(tree / "ZZZ", tree / "LINK");
    std::filesystem::permissions(tree / "LOCKED", std::filesystem::perms::none);
    std::filesystem::permissions(tree / "LOCKED2", std::filesystem::perms::none);
    Check([&] {
        EXPECT_NE(Row(23).find("2 directories could not be read, first: D:\\LOCKED"), std::string::npos) << Row(23);
    });
    Typed(" ");
    ScanTree(Reader, report_, Root(), volume_, Str80());
    std::filesystem::permissions(tree / "LOCKED", std::filesystem::perms::owner_all);
    std::filesystem::permissions(tree / "LOCKED2", std::filesystem::perms::owner_all);
    EXPECT_EQ(KeysLeft(), 0u) << "one notice for the volume, none for the link";
    EXPECT_NE(DirNode("\\ZZZ"), nullptr);
}

// Eight levels of eight-letter names make a path of 72 characters; a ninth would
// pass the 78 a DOS directory path may have.
TEST_F(ScanTest, DirectoriesTooDeepAreListedNotEnteredAndReportedOnce) {
    std::string deepest, host;
    for (int level = 0; level < 8; ++level) {
        deepest += "\\AAAAAAAA";
        host += "AAAAAAAA/";
    }
    tree.File(host + "LAST.TXT");
    tree.File(host + "DEEPER01/LOST.TXT");
    tree.File(host + "DEEPER02/LOST.TXT");
    tree.File("ZZZ/AFTER.TXT");
    std::string notice = "2 directories too deep to catalog, first: D:" + deepest + "\\DEEPER01";
    Check([&] {
        EXPECT_EQ(Row(23), notice.substr(0, 80)) << "cut to the row";
        EXPECT_NE(Row(24).find("Previous operation was aborted"), std::string::npos);
    });
    Typed(" ");
    ScanTree(Reader, report_, Root(), volume_, Str80());
    EXPECT_EQ(KeysLeft(), 0u) << "one notice for the volume";

    EXPECT_EQ(DirNodes(), 10) << "the root, eight levels and ZZZ";
    CatalogNode* last = DirNode(deepest);
    ASSERT_NE(last, nullptr);
    ASSERT_NE(FindChild("DEEPER01", last), nullptr) << "listed";
    EXPECT_EQ(FindChild("DEEPER02", last)->Size, -1.0);
    EXPECT_EQ(DirNode(deepest + "\\DEEPER01"), nullptr) << "not entered";
    ASSERT_NE(DirNode("\\ZZZ"), nullptr) << "the scan goes on after them";
    EXPECT_NE(FindChild("AFTER.TXT", DirNode("\\ZZZ")), nullptr);
    Str80 current;
    (void)plat::dos::GetDir(0, current);
    EXPECT_EQ(current, "D:\\");
}

TEST_F(ScanTest, DirectoryThatJustFitsIsEnteredWithoutANotice) {
    // 8 x 9 characters, then "\\" and five more: 78 in all.
    std::string host;
    for (int level = 0; level < 8; ++level) host += "AAAAAAAA/";
    tree.File(host + "FIVE5/IN.TXT");
    ScanTree(Reader, report_, Root(), volume_, Str80());  // a notice would wait for a key the script lacks
    EXPECT_EQ(DirNodes(), 10);
}

// What a scan said, without a screen.
class ToldReport final : public Progress {
public:
    void Notice(std::string_view text) override { notices.emplace_back(text); }
    void ReadInPart(std::string_view text) override { readInPart.emplace_back(text); }
    void DiskError(plat::dos::Result result) override { errors.push_back(result); }
    std::vector<std::string> notices, readInPart;
    std::vector<plat::dos::Result> errors;
};

// Two entries of one directory naming a directory above them (made by
// platform/media/fixtures/MAKE_DAMAGED.sh): neither is entered, the scan goes on after them,
// and the volume says so once.
TEST_F(ScanTest, DirectoryLoopsAreNotFollowed) {
    struct Case {
        const char* image;
        const char* sub;
        const char* after;
    };
    for (const Case& c : {Case{"loop.img", "SUB", "ZZZ"}, Case{"loop.iso", "S", "Z"}}) {
        SCOPED_TRACE(c.image);
        DeleteSubtree(volume_);
        volume_ = MakeNode("LOOP:", kVolumeAttr);
        ASSERT_TRUE(plat::dos::MountDrive('D', std::string(DEXLO_SOURCE_DIR "/platform/media/fixtures/") + c.image));
        ASSERT_EQ(plat::dos::Number(plat::dos::ChDir("D:\\")), 0);
        ToldReport told;
        ScanTree(Reader, told, Root(), volume_, Str80());
        EXPECT_TRUE(told.notices.empty());
        ASSERT_EQ(told.readInPart.size(), 1u);
        EXPECT_EQ(told.readInPart[0], std::string("2 directory loops not followed, first: D:\\") + c.sub + "\\L1");
        EXPECT_EQ(DirNodes(), 3) << "the root, the directory with the loops and the one after";
        CatalogNode* sub = DirNode(std::string("\\") + c.sub);
        ASSERT_NE(sub, nullptr);
        EXPECT_NE(FindChild("L2", sub), nullptr) << "listed";
        EXPECT_NE(FindChild("IN.TXT", sub), nullptr);
        ASSERT_NE(DirNode(std::string("\\") + c.after), nullptr);
        EXPECT_NE(FindChild("AFTER.TXT", DirNode(std::string("\\") + c.after)), nullptr);
    }
}

// Says stop from its stopAt-th ask on, counting the asks and what it was told.
class StopAfter final : public Progress {
public:
    explicit StopAfter(int stopAt) : stopAt_(stopAt) {}
    bool Stopped() override { return ++asks >= stopAt_; }
    void Notice(std::string_view text) override { told.emplace_back(text); }
    void ReadInPart(std::string_view text) override { told.emplace_back(text); }
    void DiskError(plat::dos::Result result) override {
        told.push_back("disk error " + std::to_string(plat::dos::Number(result)));
    }
    int asks = 0;
    std::vector<std::string> told;

private:
    int stopAt_;
};

// A stop request ends the read where it is asked: between the entries of a directory,
// between archive members, inside a member's decompression (STOPBOMB.ZIP's images
// would take 4 GiB). The read then asks little more, and says nothing of what it left.
TEST_F(ScanTest, AStopRequestEndsTheReadWhereItIsWithoutAWord) {
    for (int i = 0; i < 30; ++i) tree.File("A/F" + std::to_string(i) + ".TXT");
    tree.File("Z/AFTER.TXT");
    std::filesystem::copy_file(DEXLO_SOURCE_DIR "/archive/fixtures/nest/bombs/STOPBOMB.ZIP", tree / "STOPBOMB.ZIP");
    // Before the scan's first entry, inside directory A, and once the bomb is entered.
    for (int stopAt : {1, 10, 100}) {
        SCOPED_TRACE(stopAt);
        DeleteSubtree(volume_);
        volume_ = MakeNode("STOP:", kVolumeAttr);
        StopAfter stop(stopAt);
        ScanTree(Reader, stop, Root(), volume_, Str80());
        EXPECT_LE(stop.asks, stopAt + 8) << "the read went on after the stop";
        EXPECT_TRUE(stop.told.empty()) << stop.told.front();
        EXPECT_EQ(DirNode("\\Z"), nullptr) << "Z comes after the stop";
    }
}

// Subdirectories whose entries name cluster 0 and a cluster past the disk's end
// (badsub.img): each is a disk error, and the scan goes on after them.
TEST_F(ScanTest, SubdirectoriesOutsideTheDiskAreDiskErrors) {
    DeleteSubtree(volume_);
    volume_ = MakeNode("BADSUB:", kVolumeAttr);
    ASSERT_TRUE(plat::dos::MountDrive('D', DEXLO_SOURCE_DIR "/platform/media/fixtures/badsub.img"));
    ToldReport told;
    ScanTree(Reader, told, Root(), volume_, Str80());
    EXPECT_EQ(told.errors, (std::vector{plat::dos::Result::SectorNotFound, plat::dos::Result::ReadError}))
        << "PAST, then ZERO";
    ASSERT_NE(DirNode("\\ZZZ"), nullptr);
    EXPECT_NE(FindChild("AFTER.TXT", DirNode("\\ZZZ")), nullptr);
}

}  // namespace

// Two volumes read one after the other through their own directories: neither the
// current drive nor any drive's current directory moves, and an image entered on the
// first leaves the second drive as it was.
TEST_F(ScanTest, TwoDrivesReadOneAfterTheOtherLeaveEachOtherAsTheyWere) {
    TempTree other;
    tree.File("SUB/A.TXT");
    std::filesystem::copy_file(DEXLO_SOURCE_DIR "/platform/media/fixtures/tiny.img", tree / "DISK.IMG");
    other.File("OTHER/B.TXT");
    ASSERT_TRUE(plat::dos::MountDrive('E', other.path()));
    ASSERT_EQ(plat::dos::Number(plat::dos::ChDir("D:\\SUB")), 0);
    ASSERT_EQ(plat::dos::Number(plat::dos::ChDir("E:\\OTHER")), 0);
    ASSERT_EQ(plat::dos::Number(plat::dos::ChDir("C:")), 0);
    auto state = [] {
        Str80 current, d, e;
        (void)plat::dos::GetDir(0, current);
        (void)plat::dos::GetDir(4, d);
        (void)plat::dos::GetDir(5, e);
        return current.str() + " " + d.str() + " " + e.str();
    };
    const std::string before = state();
    ASSERT_EQ(before.substr(before.find(' ')), " D:\\SUB E:\\OTHER");

    plat::dos::Dir d, e;
    ASSERT_EQ(plat::dos::Number(plat::dos::OpenDir("D:\\", d)), 0);
    ASSERT_EQ(plat::dos::Number(plat::dos::OpenDir("E:\\", e)), 0);
    ScanTree(Reader, report_, d, volume_, Str80());
    EXPECT_EQ(state(), before);
    CatalogNode* second = MakeNode("SECOND:", kVolumeAttr);
    ScanTree(Reader, report_, e, second, Str80());
    EXPECT_EQ(state(), before);

    ASSERT_NE(DirNode("\\SUB"), nullptr);
    EXPECT_NE(FindChild("A.TXT", DirNode("\\SUB")), nullptr);
    ASSERT_NE(DirNode("\\DISK.IMG\\D"), nullptr) << "the image was entered";
    EXPECT_NE(FindChild("X.TXT", DirNode("\\DISK.IMG\\D")), nullptr);
    EXPECT_EQ(DirNode("\\OTHER"), nullptr);
    CatalogNode* otherDir = second->Child();
    while (otherDir != nullptr && CommentText(otherDir) != "\\OTHER") otherDir = otherDir->Next();
    ASSERT_NE(otherDir, nullptr);
    EXPECT_NE(FindChild("B.TXT", otherDir), nullptr);
    DeleteSubtree(second);
}
