/*
 * Drives PlaceVolume with scripted answers in place of a user. Each test puts volumes under
 * Catalog.Root, queues labels and clash answers, and then checks the resulting tree; the first
 * also compares the recorded questions, which pins their order.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "catalog/catalog_node.h"
#include "catalog/owned_subtree.h"
#include "reader/volume_questions.h"
#include "reader/volume_test_fixture.h"

namespace {

// Answers as scripted, and keeps what it was asked.
struct Scripted final : VolumeQuestions {
    // Both queues are read with front() unchecked, so a test must queue an answer for every
    // question it provokes.
    std::deque<std::string> labels;  // "" gives up
    std::deque<ClashAnswer> clashes;
    std::vector<std::string> asked;

    VolumeLabel NewLabel(CatalogNode* volume, const VolumeLabel& current) override {
        asked.push_back("label " + (current ? current->str() : std::string("<none>")));
        std::string next = labels.front();
        labels.pop_front();
        if (next.empty()) return std::nullopt;
        // The node's name carries a colon that the label lacks: label A becomes volume A:, which
        // is what the clash lookup compares.
        volume->Name = next + ":";
        return Str80(next);
    }
    ClashAnswer Clash(const CatalogNode* volume) override {
        asked.push_back("clash " + volume->Name.str());
        ClashAnswer a = clashes.front();
        clashes.pop_front();
        return a;
    }
};

using PlaceVolumeTest = VolumeTest;

TEST_F(PlaceVolumeTest, AnUnlabelledVolumeIsNamedThenRelabelledUntilItsNameIsFree) {
    InsertChild(ReadVolumeNamed("A:"), Catalog.Root);
    InsertChild(ReadVolumeNamed("B:"), Catalog.Root);
    CatalogNode* fresh = ReadVolumeNamed(":");
    Scripted q;
    q.labels = {"A", "B", "C"};
    q.clashes = {ClashAnswer::Relabel, ClashAnswer::Relabel};
    VolumeLabel label;
    ASSERT_TRUE(PlaceVolume(Reader, fresh, label, q, std::nullopt));
    EXPECT_EQ(q.asked, (std::vector<std::string>{"label <none>", "clash A:", "label A", "clash B:", "label B"}));
    EXPECT_EQ(label->str(), "C");
    EXPECT_EQ(FindChild("C:", Catalog.Root), fresh);
    EXPECT_EQ(CommentOf(fresh->Child()), "C:") << "its paths are prefixed";
    EXPECT_TRUE(Catalog.Modified);
}

TEST_F(PlaceVolumeTest, AnUpdateReplacesTheVolumeOfTheSameName) {
    CatalogNode* old = ReadVolumeNamed("A:");
    InsertChild(old, Catalog.Root);
    SetComment(old, "kept");
    CatalogNode* fresh = ReadVolumeNamed("A:");
    Scripted q;
    q.clashes = {ClashAnswer::Update};
    VolumeLabel label = Str80("A");
    ASSERT_TRUE(PlaceVolume(Reader, fresh, label, q, std::nullopt));
    // The fresh node is now the root's only child, so the old A: is gone, yet its comment has
    // moved over.
    EXPECT_EQ(Catalog.Root->Child(), fresh);
    EXPECT_EQ(fresh->Next(), nullptr);
    EXPECT_EQ(CommentOf(fresh), "kept");
}

TEST_F(PlaceVolumeTest, GivingUpLeavesTheCatalogAsItWas) {
    InsertChild(ReadVolumeNamed("A:"), Catalog.Root);
    Scripted q;
    q.labels = {""};
    // A volume that is turned down never joins the catalog tree, so the test holds it in an owner
    // of its own.
    OwnedSubtree unlabelled(ReadVolumeNamed(":"));
    VolumeLabel none;
    EXPECT_FALSE(PlaceVolume(Reader, unlabelled.get(), none, q, std::nullopt));
    // The label queue is empty by now, which is fine: this volume comes with a label and gives up
    // at the clash, so NewLabel is not called.
    q.clashes = {ClashAnswer::GiveUp};
    OwnedSubtree clash(ReadVolumeNamed("A:"));
    VolumeLabel a = Str80("A");
    EXPECT_FALSE(PlaceVolume(Reader, clash.get(), a, q, std::nullopt));
    EXPECT_EQ(Catalog.Root->Child()->Next(), nullptr);
    EXPECT_FALSE(Catalog.Modified);
}

}  // namespace
