/*
 * Exercises the catalog tree: ordered insertion, lookup by name and by path, volume bookkeeping,
 * deletion and comment storage. The fixture gives a test an empty catalog and, once the session
 * has been reset, compares the heap meter with its starting value, so a node or comment left
 * behind fails whichever fixture test leaked it. Small cases pin down exact orders and byte
 * counts, while two larger tests set the tree against a twin catalog and against values computed
 * from a node's number.
 */
#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "catalog_dialogs/catalog_commands.h"

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/heap.h"
#include "tests/support/session_test.h"

namespace {

class CatalogTreeTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // Read before NewCatalog, so the root and its comment count as used until TearDown.
        // NewCatalogStartsAfresh relies on this too when it measures what an empty catalog costs.
        heapAtStart_ = plat::HeapUsed();
        NewCatalog(Catalog, Defaults.CatFilename);
    }
    void TearDown() override {
        ResetSession();  // its catalog tree goes with it
        EXPECT_EQ(plat::HeapUsed(), heapAtStart_) << "every node and comment given back";
    }

    // Goes through InsertChild, so the list comes out in name order, not in the order of the
    // calls. A null comment leaves the node without one, while "" gives it an empty one.
    // VolumesByName is not told of volumes added this way.
    CatalogNode* Add(CatalogNode* parent, std::string_view name, const char* comment = nullptr) {
        CatalogNode* n = NewNode();
        n->Name = name;
        if (comment != nullptr) SetComment(n, comment);
        InsertChild(n, parent);
        return n;
    }
    static std::vector<std::string> Names(const CatalogNode* parent) {
        std::vector<std::string> out;
        for (const CatalogNode* c = parent->Child(); c != nullptr; c = c->Next()) out.push_back(c->Name.str());
        return out;
    }

    std::int64_t heapAtStart_ = 0;
};

// The volumes by name place and find volumes as the walk of the list does: from a
// list in name order with repeated names, and from one in another order (a file may
// hold one), through links, deletions and a read that replaces them, against a twin
// catalog kept with InsertChild, DeleteSubtree and FindChild.
TEST_F(CatalogTreeTest, VolumesArePlacedAndFoundAsTheWalkDoes) {
    // The fixed seed gives the same sequence of steps in every run, so a failing step number can
    // be reproduced.
    std::mt19937 random(36);
    // B: stands twice and is drawn twice as often, which makes repeated names likely. K: is
    // absent, so the K: of the starting lists is neither added again nor deleted.
    const char* names[] = {"A:", "B:", "B:", "C:", "DISK001:", "DISK002:", "Z:", "M:"};
    for (bool sorted : {true, false}) {
        SCOPED_TRACE(sorted ? "in name order" : "in another order");
        CatalogState twin;
        NewCatalog(twin, "TWIN.CAT");
        NewCatalog(Catalog, Defaults.CatFilename);
        // As a catalog file's read links them: each after the last.
        auto append = [](CatalogNode* root, std::string_view name) {
            // Linked without LinkVolume, so VolumesByName hears nothing of these volumes and has
            // to learn them from the root that LinkVolume and FindVolume hand it.
            CatalogNode* v = NewNode();
            v->Name = name;
            CatalogNode* last = root->Child();
            while (last != nullptr && last->Next() != nullptr) last = last->Next();
            LinkChildAfter(v, root, last);
        };
        // In the second list a B: stands behind K:, so a new B: must go to the very front, where
        // the walk stops at K:, and not beside the other B:.
        for (std::string_view name : sorted ? std::vector<std::string_view>{"B:", "B:", "K:"}
                                            : std::vector<std::string_view>{"K:", "B:", "C:", "B:"}) {
            append(Catalog.Root, name);
            append(twin.Root, name);
        }
        // The two catalogs hold different nodes, so pointers cannot be compared. The index in the
        // list can, and it tells volumes of the same name apart; -1 stands for not found.
        auto position = [](const CatalogNode* root, const CatalogNode* v) {
            int i = 0;
            for (const CatalogNode* c = root->Child(); c != nullptr && c != v; c = c->Next()) ++i;
            return v == nullptr ? -1 : i;
        };
        for (int step = 0; step < 400; ++step) {
            const std::string_view name = names[random() % std::size(names)];
            switch (random() % 3) {
                case 0: {
                    CatalogNode* v = NewNode();
                    v->Name = name;
                    LinkVolume(Catalog, v);
                    CatalogNode* t = NewNode();
                    t->Name = name;
                    InsertChild(t, twin.Root);
                    break;
                }
                case 1:
                    // The twin decides whether there is anything to delete. DeleteVolume
                    // dereferences its argument, so FindVolume must find the name as well. Which
                    // of two equal names goes matters: from K:, B:, C:, B: the walk removes the
                    // first B: and leaves K:, C:, B:.
                    if (CatalogNode* t = FindChild(name, twin.Root)) {
                        DeleteVolume(Catalog, FindVolume(Catalog, name));
                        DeleteSubtree(t);
                    }
                    break;
                default:
                    ASSERT_EQ(position(Catalog.Root, FindVolume(Catalog, name)),
                              position(twin.Root, FindChild(name, twin.Root)))
                        << name << " at step " << step;
            }
            // Compared after each step and ended at the first difference, since later steps would
            // only repeat the consequences.
            ASSERT_EQ(Names(Catalog.Root), Names(twin.Root)) << "step " << step;
        }
    }
}

// This bounds the real size of a node in memory; plat::kNodeBytes is only what the heap meter
// charges for one.
TEST_F(CatalogTreeTest, NodeIsSmall) { EXPECT_LE(sizeof(CatalogNode), 56u); }

TEST_F(CatalogTreeTest, InsertKeepsByteOrder) {
    struct Case {
        std::vector<std::string> inserted;
        std::vector<std::string> expected;
    };
    // In the last case the bytes are 66, 98 and 129. The last would be negative as a signed char
    // and sort first, so the order holds only because string_view compares bytes as unsigned.
    const Case cases[] = {
        {{"B.TXT", "A.TXT", "C.TXT"}, {"A.TXT", "B.TXT", "C.TXT"}},
        {{"A1.TXT", "A.TXT"}, {"A.TXT", "A1.TXT"}},  // the dot is below the digit
        {{"ABCD", "ABC"}, {"ABC", "ABCD"}},          // shorter prefix first
        {{"b", "B", "\x81"}, {"B", "b", "\x81"}},    // plain byte codes, above 127 last
    };
    for (const Case& c : cases) {
        CatalogNode* dir = Add(Catalog.Root, "D");
        for (const std::string& n : c.inserted) Add(dir, n);
        EXPECT_EQ(Names(dir), c.expected);
        for (CatalogNode* k = dir->Child(); k != nullptr; k = k->Next()) EXPECT_EQ(k->Parent(), dir);
        // Removed again, so that the next case starts with an empty directory.
        DeleteSubtree(dir);
    }
}

TEST_F(CatalogTreeTest, EqualNameGoesInFront) {
    CatalogNode* dir = Add(Catalog.Root, "D");
    CatalogNode* first = Add(dir, "A.TXT");
    CatalogNode* second = Add(dir, "A.TXT");
    EXPECT_EQ(dir->Child(), second);
    EXPECT_EQ(second->Next(), first);

    // Directory nodes have empty names, so equal names are their normal case: three added one
    // after another end up reversed.
    CatalogNode* vol = Add(Catalog.Root, "V:");
    CatalogNode* d1 = Add(vol, "");
    CatalogNode* d2 = Add(vol, "");
    CatalogNode* d3 = Add(vol, "");
    EXPECT_EQ(vol->Child(), d3);
    EXPECT_EQ(d3->Next(), d2);
    EXPECT_EQ(d2->Next(), d1);
}

// Nothing is folded or trimmed, so a caller must pass the stored spelling, colon included.
TEST_F(CatalogTreeTest, FindChildMatchesExactly) {
    Add(Catalog.Root, "DISK001:");
    EXPECT_NE(FindChild("DISK001:", Catalog.Root), nullptr);
    EXPECT_EQ(FindChild("disk001:", Catalog.Root), nullptr);
    EXPECT_EQ(FindChild("DISK001", Catalog.Root), nullptr);
    EXPECT_EQ(FindChild("DISK001: ", Catalog.Root), nullptr);
}

TEST_F(CatalogTreeTest, FindDirNodeByPath) {
    CatalogNode* disk = Add(Catalog.Root, "DISK001:");
    CatalogNode* util = Add(disk, "", "DISK001:\\UTIL");
    // Both directories of DISK001: have an empty name; only their comments tell them apart. The
    // top directory's path is the volume name itself, without a backslash.
    CatalogNode* top = Add(disk, "", "DISK001:");
    Add(disk, "README.TXT");  // no comment: skipped
    CatalogNode* tree = Add(Catalog.Root, "C:\\DATA:");
    CatalogNode* sub = Add(tree, "", "C:\\DATA:\\SUB");
    Add(Catalog.Root, "C:");  // must not catch C:\DATA: paths
    // a typed path of 12 characters leaves no room for the colon
    CatalogNode* full = Add(Catalog.Root, "D:\\SUBDIR\\AB");
    CatalogNode* fullTop = Add(full, "", "D:\\SUBDIR\\AB");
    CatalogNode* fullSub = Add(full, "", "D:\\SUBDIR\\AB\\SUB");

    struct Case {
        const char* path;
        CatalogNode* expected;
    };
    const Case cases[] = {
        {"DISK001:\\UTIL", util},
        {"DISK001:", top},
        {"C:\\DATA:\\SUB", sub},
        {"DISK001:\\util", nullptr},
        {"DISK002:\\UTIL", nullptr},
        {"NOCOLON", nullptr},
        {"", nullptr},
        {"D:\\SUBDIR\\AB", fullTop},
        {"D:\\SUBDIR\\AB\\SUB", fullSub},
        {"D:\\SUBDIR\\ABC", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(FindDirNode(Catalog.Root, c.path), c.expected) << c.path;
}

TEST(VolumeNameOf, UpToTheSecondColonElseTheFirst) {
    // In A:B:C: the second colon is at 3, so four characters are kept and the third colon is
    // ignored.
    const std::pair<const char*, const char*> cases[] = {
        {"DISK001:\\UTIL", "DISK001:"},
        {"C:\\DATA:\\SUB", "C:\\DATA:"},
        {"D:\\:", "D:\\:"},
        {"A:B:C:", "A:B:"},
        {"NOCOLON", ""},
        {"", ""},
    };
    for (const auto& [path, volume] : cases) EXPECT_EQ(VolumeNameOf(path), volume) << path;
}

TEST_F(CatalogTreeTest, DeleteVolumeKeepsOthersInOrder) {
    Add(Catalog.Root, "A:");
    CatalogNode* b = Add(Catalog.Root, "B:", "volume comment");
    Add(Catalog.Root, "C:");
    CatalogNode* dir = Add(b, "", "B:");
    Add(dir, "X.TXT", "x");
    Add(dir, "Y.TXT");
    Add(b, "", "B:\\SUB");
    std::int64_t before = plat::HeapUsed();
    DeleteSubtree(b);
    EXPECT_EQ(Names(Catalog.Root), (std::vector<std::string>{"A:", "C:"}));
    // The five nodes are B: itself, its two directories and the two files. All but Y.TXT carry a
    // comment, which makes four.
    EXPECT_EQ(before - plat::HeapUsed(), 5 * plat::kNodeBytes + 4 * plat::kCommentBytes);

    // B: was unlinked from the middle; C: has no next node, so A: must end up as the end of the
    // list.
    DeleteSubtree(Catalog.Root->Child()->Next());  // last in the list
    EXPECT_EQ(Names(Catalog.Root), (std::vector<std::string>{"A:"}));
}

// One stack frame per level would not survive a million levels. The links are set by hand, which
// works because p has no children yet. Every third step adds a sibling, 333,334 in all, and these
// wait at the end of the work list while the deletion follows the chain down. TearDown's heap
// check then shows that all of them were freed.
TEST_F(CatalogTreeTest, DeepNestingIsDeletedWithoutRecursion) {
    CatalogNode* top = Add(Catalog.Root, "TOP:");
    CatalogNode* p = top;
    for (int i = 0; i < 1'000'000; ++i) {
        CatalogNode* n = NewNode();
        n->SetParent(p);
        p->SetChild(n);
        if (i % 3 == 0) {  // a sibling at some levels, so lists and depth mix
            CatalogNode* s = NewNode();
            s->SetParent(p);
            n->SetNext(s);
            SetComment(s, "c");
        }
        p = n;
    }
    DeleteSubtree(top);
    EXPECT_EQ(Catalog.Root->Child(), nullptr);
}

TEST_F(CatalogTreeTest, NewCatalogStartsAfresh) {
    Add(Catalog.Root, "DISK001:");
    // These values differ from those of a fresh catalog, so a field that is not reset shows up
    // below.
    Catalog.Modified = true;
    Catalog.LowMem = true;
    Catalog.Name = "OTHER.CAT";
    Defaults.CatFilename = "MY.CAT";
    StartNewCatalog(kBuiltInColors, Catalog, Defaults.CatFilename);
    CatalogNode* root = Catalog.Root;
    EXPECT_EQ(root->Name, "root");
    EXPECT_EQ(root->Child(), nullptr);
    EXPECT_EQ(root->Parent(), nullptr);
    ASSERT_TRUE(root->HasComment());
    EXPECT_TRUE(root->Comment().empty());
    EXPECT_EQ(Catalog.Name, "MY.CAT");
    EXPECT_FALSE(Catalog.Modified);
    EXPECT_FALSE(Catalog.LowMem);
    EXPECT_EQ(Text(30, 23, 23), "...one moment please...");
    // Exactly one node and one comment remain charged, so the old root and DISK001: were given
    // back.
    EXPECT_EQ(plat::HeapUsed() - heapAtStart_, plat::kNodeBytes + plat::kCommentBytes);
}

TEST_F(CatalogTreeTest, CommentBlockComesAndGoes) {
    CatalogNode* n = Add(Catalog.Root, "N");
    std::int64_t before = plat::HeapUsed();
    SetComment(n, std::string(90, 'x'));
    EXPECT_EQ(n->Comment().size(), 80u);
    SetComment(n, "again");  // replaces the text in the same block
    // Two calls, one charge: the second found a comment already there.
    EXPECT_EQ(plat::HeapUsed() - before, plat::kCommentBytes);
    FreeComment(n);
    EXPECT_FALSE(n->HasComment());
    EXPECT_EQ(plat::HeapUsed(), before);
}

// Nodes live in blocks of 65,536 and comments in slots sized to their text: links
// must hold across blocks, freed nodes and slots must come back whole, and a comment
// that grows or shrinks must keep its text.
TEST_F(CatalogTreeTest, NodesAndCommentsSurviveFreeingAndReuse) {
    constexpr int kDirs = 700, kPerDir = 100;  // 70,700 nodes: two blocks and more
    // Lengths run from 0 to 80, the most a comment keeps, so none is cut. A new round shifts the
    // length by 13, wrapping at 81: number 1 grows from 7 to 20 characters, number 11 shrinks from
    // 77 to 9.
    auto commentOf = [](int i, int round) {
        return std::string(static_cast<std::size_t>((i * 7 + round * 13) % 81), static_cast<char>('a' + i % 26));
    };
    std::vector<CatalogNode*> dirs, made;
    for (int k = 0; k < kDirs; ++k) {
        dirs.push_back(Add(Catalog.Root, "D"));
        for (int j = 0; j < kPerDir; ++j) {
            int i = k * kPerDir + j;
            // Every third node starts without a comment, so the later SetComment both adds
            // comments and replaces them.
            made.push_back(Add(dirs.back(), std::to_string(i), i % 3 != 0 ? commentOf(i, 0).c_str() : nullptr));
            made.back()->Size = i;
        }
    }
    // Frees every second node, 35,000 in all, which leaves gaps throughout the storage. The
    // pointers at even places in made are dead from here on; only their numbers are used.
    for (std::size_t i = 0; i < made.size(); i += 2) DeleteSubtree(made[i]);
    for (std::size_t i = 1; i < made.size(); i += 2) SetComment(made[i], commentOf(static_cast<int>(i), 1));
    // Adds as many nodes as were freed, each below the surviving neighbour of a deleted one, so
    // that freed places can be used again.
    for (std::size_t i = 0; i < made.size(); i += 2)
        Add(made[i + 1], "again", commentOf(static_cast<int>(i), 2).c_str());
    int seen = 0;
    for (CatalogNode* d : dirs) {
        for (CatalogNode* n = d->Child(); n != nullptr; n = n->Next(), ++seen) {
            // Names sort as text, 10 before 9, so the place in the list does not give the number;
            // Size holds it. Only odd numbers are left, and the child carries the comment made for
            // the even number before.
            int i = static_cast<int>(n->Size);
            ASSERT_EQ(n->Name.str(), std::to_string(i));
            ASSERT_EQ(n->Parent(), d);
            ASSERT_EQ(n->Comment(), commentOf(i, 1));
            ASSERT_EQ(n->Child()->Comment(), commentOf(i - 1, 2));
            ASSERT_EQ(n->Child()->Parent(), n);
        }
    }
    // The loop checks only nodes it can reach, so the count is what reveals nodes lost from a
    // list.
    EXPECT_EQ(seen, kDirs * kPerDir / 2);
}

}  // namespace
