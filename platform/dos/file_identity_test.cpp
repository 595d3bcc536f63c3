/*
 * Checks file identities on a host directory mounted as D: and on a disk image mounted as A:. The
 * tests change host files directly, behind the DOS layer, and compare the identities taken before
 * and after.
 */
#include "platform/dos/file_identity.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "platform/dos/dos_fixture_test.h"
#include "platform/dos_api/dos.h"

namespace {

using plat::FileIdentity;
using plat::IdentifyFile;

// Identify expects code 0, so tests of failing paths call IdentifyFile themselves.
class FileIdentityTest : public DosDrive {
protected:
    FileIdentity Identify(const std::string& name) {
        FileIdentity id;
        EXPECT_EQ(plat::dos::Number(IdentifyFile(name, id)), 0) << name;
        return id;
    }
    // Gives a host file a modification time of its own, so that a rewrite shows.
    void Touch(const std::string& rel, long seconds) {
        // Sets access and modification time alike, to whole seconds.
        timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (tree / rel).c_str(), times, 0), 0);
    }
};

TEST_F(FileIdentityTest, SameFileSameIdentityUnderEveryName) {
    tree.File("Catalog.cat", "12345");
    FileIdentity a = Identify("d:\\catalog.cat");
    EXPECT_TRUE(a.exists);
    EXPECT_EQ(a.location, "D:\\CATALOG.CAT");
    EXPECT_EQ(a.size, 5u);
    EXPECT_EQ(Identify("D:\\Catalog.cat"), a);
    EXPECT_EQ(Identify("D:CATALOG.CAT"), a) << "relative to the drive's root";
}

TEST_F(FileIdentityTest, AMissingFileHasItsPlace) {
    tree.Dir("Sub");
    FileIdentity id = Identify("d:\\sub\\new.cat");
    EXPECT_FALSE(id.exists);
    // SUB comes from the directory's entry, while NEW.CAT has no entry and is the given name in
    // upper case.
    EXPECT_EQ(id.location, "D:\\SUB\\NEW.CAT");
}

// What another program does to the file: each shows as a change.
TEST_F(FileIdentityTest, ChangesShow) {
    tree.File("A.CAT", "first");
    Touch("A.CAT", 1'000'000);
    const FileIdentity before = Identify("D:\\A.CAT");

    // Size and inode stay the same, so only the modification time, 100 seconds later, can tell the
    // two apart.
    tree.File("A.CAT", "other");  // same size, written in place
    Touch("A.CAT", 1'000'100);
    FileIdentity now = Identify("D:\\A.CAT");
    EXPECT_NE(now, before);
    EXPECT_EQ(now.inode, before.inode);

    // The opposite case: size and time are made equal to the first state, so the inode must show
    // the change. B.TMP is created while A.CAT still exists, so the two cannot share an inode.
    tree.File("B.TMP", "first");  // a safe save: a new file renamed over the old one
    Touch("B.TMP", 1'000'000);
    ASSERT_EQ(std::rename((tree / "B.TMP").c_str(), (tree / "A.CAT").c_str()), 0);
    now = Identify("D:\\A.CAT");
    EXPECT_NE(now, before);
    EXPECT_EQ(now.size, before.size);
    EXPECT_EQ(now.mtimeNs, before.mtimeNs);

    ASSERT_EQ(std::remove((tree / "A.CAT").c_str()), 0);
    EXPECT_FALSE(Identify("D:\\A.CAT").exists);
}

TEST_F(FileIdentityTest, PathsThatLeadNowhereGiveTheirCode) {
    struct Case {
        const char* name;
        int code;
    };
    // NODIR fails in the directory walk (3) and Q: has no drive mounted (15). The root leaves an
    // empty name and "*.CAT" has a wildcard, both refused as file not found (2).
    const Case cases[] = {{"D:\\NODIR\\X.CAT", 3}, {"Q:\\X.CAT", 15}, {"D:\\", 2}, {"D:\\*.CAT", 2}};
    for (const Case& c : cases) {
        FileIdentity id;
        EXPECT_EQ(plat::dos::Number(IdentifyFile(c.name, id)), c.code) << c.name;
    }
}

TEST_F(FileIdentityTest, FilesOnADiskImage) {
    ASSERT_TRUE(plat::dos::MountDrive('A', std::string(DEXLO_SOURCE_DIR) + "/platform/media/fixtures/label360.img"));
    FileIdentity id = Identify("A:\\readme.txt");
    EXPECT_TRUE(id.exists);
    EXPECT_EQ(id.location, "A:\\README.TXT");
    EXPECT_EQ(id.size, 17u);
    // An image has no host file for each entry, so this time is the packed DOS date and time.
    EXPECT_NE(id.mtimeNs, 0);
    EXPECT_NE(Identify("A:\\OLD.TXT"), id);
}

}  // namespace
