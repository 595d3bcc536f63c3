/*
 * Checks how UpdateVolume carries comments from the catalog's old volume to one read again. Each
 * test links an old volume under Catalog.Root, builds the new one by hand outside the catalog and
 * calls UpdateVolume. Results are taken from the new nodes, because the old volume is deleted by
 * the time the call returns. UpdateVolume does not link the new volume into the catalog, so an
 * OwnedSubtree holds it.
 */
#include <gtest/gtest.h>

#include <string>

#include "catalog/catalog_node.h"
#include "catalog/long_names.h"
#include "catalog/owned_subtree.h"
#include "reader/reader.h"
#include "reader/volume_test_fixture.h"

namespace {

using UpdateVolumeTest = VolumeTest;

// A damage mark goes with the read that found it: beside the user's comment when the
// archive is damaged now, dropped when it reads whole now.
TEST_F(UpdateVolumeTest, DamageMarksFollowTheNewReadBesideTheOldComment) {
    CatalogNode* old = Add(Catalog.Root, "WORK:");
    CatalogNode* oldRoot = Add(old, "", "WORK:");
    Add(oldRoot, "BROKEN.ZIP", "my game");
    Add(oldRoot, "MENDED.ZIP", "my tools *** CORRUPTED ARCHIVE ***");
    Add(oldRoot, "BARE.ZIP", "*** CORRUPTED ARCHIVE ***");

    OwnedSubtree fresh(ReadVolumeNamed("WORK:"));
    CatalogNode* root = fresh->Child();
    // The old comment has no mark, so it moves over whole and the new mark is then put behind it.
    // For MENDED.ZIP and BARE.ZIP the old mark is cut off first; BARE.ZIP has nothing left after
    // that and ends without a comment.
    CatalogNode* broken = Add(root, "BROKEN.ZIP", "*** CORRUPTED ARCHIVE ***");
    CatalogNode* mended = Add(root, "MENDED.ZIP");
    CatalogNode* bare = Add(root, "BARE.ZIP");

    UpdateVolume(Reader, fresh.get());
    EXPECT_EQ(CommentOf(broken), "my game *** CORRUPTED ARCHIVE ***");
    EXPECT_EQ(CommentOf(mended), "my tools");
    EXPECT_EQ(CommentOf(bare), "<nil>");
}

TEST_F(UpdateVolumeTest, CarriesCommentsOfEntriesFoundAgain) {
    CatalogNode* old = Add(Catalog.Root, "WORK:", "the volume");
    CatalogNode* oldRoot = Add(old, "", "WORK:");
    Add(oldRoot, "KEEP.TXT", "kept");
    Add(oldRoot, "GONE.TXT", "lost");
    CatalogNode* oldSub = Add(old, "", "WORK:\\SUB");
    Add(oldSub, "KEEP.TXT", "sub kept");

    OwnedSubtree fresh(ReadVolumeNamed("WORK:"));
    CatalogNode* root = fresh->Child();
    CatalogNode* keep = Add(root, "KEEP.TXT");
    CatalogNode* added = Add(root, "NEW.TXT");
    // A fresh read holds paths without the volume name. UpdateVolume looks up "WORK:" + "\SUB",
    // which is the full path the old directory node carries.
    CatalogNode* sub = Add(fresh.get(), "", "\\SUB");
    CatalogNode* subKeep = Add(sub, "KEEP.TXT");

    UpdateVolume(Reader, fresh.get());
    EXPECT_EQ(FindChild("WORK:", Catalog.Root), nullptr) << "the old volume is deleted";
    EXPECT_EQ(CommentOf(fresh.get()), "the volume");
    EXPECT_EQ(CommentOf(keep), "kept");
    EXPECT_EQ(CommentOf(added), "<nil>");
    EXPECT_EQ(CommentOf(subKeep), "sub kept");

    // Prefixing has to follow the update: with the names already in the paths, the lookup would
    // put the volume name in front twice.
    PrefixPaths(fresh.get());
    EXPECT_EQ(CommentOf(root), "WORK:");
    EXPECT_EQ(CommentOf(sub), "WORK:\\SUB");
}

TEST_F(UpdateVolumeTest, EqualNamesTakeTheFirstNodeOnce) {
    CatalogNode* old = Add(Catalog.Root, "V:");
    CatalogNode* oldRoot = Add(old, "", "V:");
    Add(oldRoot, "A", "first");  // inserted later, so it stands first
    OwnedSubtree fresh(ReadVolumeNamed("V:"));
    CatalogNode* root = fresh->Child();
    CatalogNode* a1 = Add(root, "A");
    CatalogNode* a2 = Add(root, "A");  // stands before a1
    UpdateVolume(Reader, fresh.get());
    // The comment is moved, not copied. The walk reaches a2 first, and a1 then finds the same old
    // node with its comment gone.
    EXPECT_EQ(CommentOf(a2), "first");
    EXPECT_EQ(CommentOf(a1), "<nil>");
}

TEST_F(UpdateVolumeTest, HeapIsGivenBackWithTheOldVolume) {
    std::int64_t before = plat::HeapUsed();
    CatalogNode* old = Add(Catalog.Root, "V:");
    Add(Add(old, "", "V:"), "X", "note");
    OwnedSubtree fresh(ReadVolumeNamed("V:"));
    Add(fresh->Child(), "X");
    UpdateVolume(Reader, fresh.get());
    // The new volume now owns the moved note, so it must go before the heap is measured.
    fresh.reset();
    EXPECT_EQ(plat::HeapUsed(), before);
}

// Aliases move when a long name sorts in before another (Stranded A.txt takes
// STRAND~1.TXT from Stranded B.txt): the comment stays with its file.
TEST_F(UpdateVolumeTest, CommentsStayWithTheirFilesWhenAliasesMove) {
    CatalogNode* old = Add(Catalog.Root, "SAGA:");
    CatalogNode* oldRoot = Add(old, "", "SAGA:");
    long_names::Set(Add(oldRoot, "STRAND~1.TXT", "B's comment"), long_names::kName, "Stranded B.txt");
    Add(oldRoot, "PLAIN.TXT", "plain");

    OwnedSubtree fresh(ReadVolumeNamed("SAGA:"));
    CatalogNode* root = fresh->Child();
    CatalogNode* a = Add(root, "STRAND~1.TXT");
    long_names::Set(a, long_names::kName, "Stranded A.txt");
    CatalogNode* b = Add(root, "STRAND~2.TXT");
    long_names::Set(b, long_names::kName, "Stranded B.txt");
    CatalogNode* plain = Add(root, "PLAIN.TXT");

    UpdateVolume(Reader, fresh.get());
    EXPECT_EQ(CommentOf(b), "B's comment");
    // The old STRAND~1.TXT has the same DOS name, but both entries have long names and these
    // differ, so the alias does not count as a match.
    EXPECT_EQ(CommentOf(a), "<nil>");
    EXPECT_EQ(CommentOf(plain), "plain");  // no long names: matched by the DOS name
}

}  // namespace
