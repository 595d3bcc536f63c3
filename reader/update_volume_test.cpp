#include <gtest/gtest.h>

#include <string>

#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "catalog/long_names.h"
#include "reader/reader.h"
#include "tests/support/catalog_nodes.h"
#include "tests/support/screen_test.h"
#include "tests/support/session_test.h"

namespace {

CatalogNode* Add(CatalogNode* parent, const char* name, const char* comment = nullptr) {
    CatalogNode* n = NewNode();
    n->Name = name;
    if (comment) SetComment(n, comment);
    InsertChild(n, parent);
    return n;
}

class UpdateVolumeTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        NewCatalog(Catalog, Defaults.CatFilename);
    }
};

// A damage mark goes with the read that found it: beside the user's comment when the
// archive is damaged now, dropped when it reads whole now.
TEST_F(UpdateVolumeTest, DamageMarksFollowTheNewReadBesideTheOldComment) {
    CatalogNode* old = Add(Catalog.Root, "WORK:");
    CatalogNode* oldRoot = Add(old, "", "WORK:");
    Add(oldRoot, "BROKEN.ZIP", "my game");
    Add(oldRoot, "MENDED.ZIP", "my tools *** CORRUPTED ARCHIVE ***");
    Add(oldRoot, "BARE.ZIP", "*** CORRUPTED ARCHIVE ***");

    CatalogNode* fresh = NewNode();
    fresh->Name = "WORK:";
    CatalogNode* root = Add(fresh, "", "");
    CatalogNode* broken = Add(root, "BROKEN.ZIP", "*** CORRUPTED ARCHIVE ***");
    CatalogNode* mended = Add(root, "MENDED.ZIP");
    CatalogNode* bare = Add(root, "BARE.ZIP");

    UpdateVolume(Reader, fresh);
    EXPECT_EQ(CommentOf(broken), "my game *** CORRUPTED ARCHIVE ***");
    EXPECT_EQ(CommentOf(mended), "my tools");
    EXPECT_EQ(CommentOf(bare), "<nil>");
    DeleteSubtree(fresh);
}

TEST_F(UpdateVolumeTest, CarriesCommentsOfEntriesFoundAgain) {
    CatalogNode* old = Add(Catalog.Root, "WORK:", "the volume");
    CatalogNode* oldRoot = Add(old, "", "WORK:");
    Add(oldRoot, "KEEP.TXT", "kept");
    Add(oldRoot, "GONE.TXT", "lost");
    CatalogNode* oldSub = Add(old, "", "WORK:\\SUB");
    Add(oldSub, "KEEP.TXT", "sub kept");

    CatalogNode* fresh = NewNode();
    fresh->Name = "WORK:";
    CatalogNode* root = Add(fresh, "", "");
    CatalogNode* keep = Add(root, "KEEP.TXT");
    CatalogNode* added = Add(root, "NEW.TXT");
    CatalogNode* sub = Add(fresh, "", "\\SUB");
    CatalogNode* subKeep = Add(sub, "KEEP.TXT");

    UpdateVolume(Reader, fresh);
    EXPECT_EQ(FindChild("WORK:", Catalog.Root), nullptr) << "the old volume is deleted";
    EXPECT_EQ(CommentOf(fresh), "the volume");
    EXPECT_EQ(CommentOf(keep), "kept");
    EXPECT_EQ(CommentOf(added), "<nil>");
    EXPECT_EQ(CommentOf(subKeep), "sub kept");

    PrefixPaths(fresh);
    EXPECT_EQ(CommentOf(root), "WORK:");
    EXPECT_EQ(CommentOf(sub), "WORK:\\SUB");
    DeleteSubtree(fresh);
}

TEST_F(UpdateVolumeTest, EqualNamesTakeTheFirstNodeOnce) {
    CatalogNode* old = Add(Catalog.Root, "V:");
    CatalogNode* oldRoot = Add(old, "", "V:");
    Add(oldRoot, "A", "first");  // inserted later, so it stands first
    CatalogNode* fresh = NewNode();
    fresh->Name = "V:";
    CatalogNode* root = Add(fresh, "", "");
    CatalogNode* a1 = Add(root, "A");
    CatalogNode* a2 = Add(root, "A");  // stands before a1
    UpdateVolume(Reader, fresh);
    EXPECT_EQ(CommentOf(a2), "first");
    EXPECT_EQ(CommentOf(a1), "<nil>");
    DeleteSubtree(fresh);
}

TEST_F(UpdateVolumeTest, HeapIsGivenBackWithTheOldVolume) {
    std::int64_t before = plat::HeapUsed();
    CatalogNode* old = Add(Catalog.Root, "V:");
    Add(Add(old, "", "V:"), "X", "note");
    CatalogNode* fresh = NewNode();
    fresh->Name = "V:";
    Add(Add(fresh, "", ""), "X");
    UpdateVolume(Reader, fresh);
    DeleteSubtree(fresh);
    EXPECT_EQ(plat::HeapUsed(), before);
}

// Aliases move when a long name sorts in before another (Stranded A.txt takes
// STRAND~1.TXT from Stranded B.txt): the comment stays with its file.
TEST_F(UpdateVolumeTest, CommentsStayWithTheirFilesWhenAliasesMove) {
    CatalogNode* old = Add(Catalog.Root, "SAGA:");
    CatalogNode* oldRoot = Add(old, "", "SAGA:");
    long_names::Set(Add(oldRoot, "STRAND~1.TXT", "B's comment"), long_names::kName, "Stranded B.txt");
    Add(oldRoot, "PLAIN.TXT", "plain");

    CatalogNode* fresh = NewNode();
    fresh->Name = "SAGA:";
    CatalogNode* root = Add(fresh, "", "");
    CatalogNode* a = Add(root, "STRAND~1.TXT");
    long_names::Set(a, long_names::kName, "Stranded A.txt");
    CatalogNode* b = Add(root, "STRAND~2.TXT");
    long_names::Set(b, long_names::kName, "Stranded B.txt");
    CatalogNode* plain = Add(root, "PLAIN.TXT");

    UpdateVolume(Reader, fresh);
    EXPECT_EQ(CommentOf(b), "B's comment");
    EXPECT_EQ(CommentOf(a), "<nil>");
    EXPECT_EQ(CommentOf(plain), "plain");  // no long names: matched by the DOS name
    DeleteSubtree(fresh);
}

}  // namespace
