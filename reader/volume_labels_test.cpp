#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "catalog/catalog_node.h"
#include "platform/dos_api/dos_dir.h"
#include "reader/reader.h"
#include "reader/volume_questions.h"
#include "reader/volume_test_fixture.h"
#include "tests/support/temp_tree.h"

namespace {

// Made-up labels as the unattended add takes them; a clash updates the volume.
struct MadeUp final : VolumeQuestions {
    explicit MadeUp(ReaderState& reader) : reader_(reader) {}
    VolumeLabel NewLabel(CatalogNode* volume, const VolumeLabel&) override {
        volume->Name = GenerateLabel(reader_);
        return Str80(volume->Name.view().substr(0, volume->Name.size() - 1));
    }
    ClashAnswer Clash(const CatalogNode*) override { return ClashAnswer::Update; }
    ReaderState& reader_;
};

class VolumeLabelsTest : public VolumeTest {
protected:
    // Places a volume named name (":" for none) as a read leaves it; its label as placed.
    std::string Place(const std::string& name) {
        CatalogNode* v = ReadVolumeNamed(name);
        VolumeLabel label;
        if (name != ":") label = Str80(std::string_view(name).substr(0, name.size() - 1));
        MadeUp questions(Reader);
        EXPECT_TRUE(PlaceVolume(Reader, v, label, questions, std::nullopt));
        return v->Name.str();
    }
    // The label made up by trying auto-Name + 1, 2, 3 ... against every volume.
    std::string Tried() const {
        for (unsigned n = 1;; ++n) {
            std::string label = NumberedLabel(Defaults.AutoName.view(), n);
            if (FindChild(label, Catalog.Root) == nullptr) return label;
        }
    }
    std::vector<CatalogNode*> Volumes() const {
        std::vector<CatalogNode*> all;
        for (CatalogNode* v = Catalog.Root->Child(); v != nullptr; v = v->Next()) all.push_back(v);
        return all;
    }
};

TEST_F(VolumeLabelsTest, MadeUpLabelsAreThoseOfTryingEveryNumberWhateverWasDeleted) {
    std::mt19937 random(36);
    // Typed labels too: some are made-up labels (DISK005), some only look alike.
    const std::vector<std::string> typed = {
        "DISK005:", "DISK0007:", "DISK07:", "DISK1000:", "DISK000:", "DISK01A:", "OTHER:"};
    for (int step = 0; step < 1500; ++step) {
        const auto pick = static_cast<unsigned>(random() % 10);
        if (pick < 5) {
            const std::string expected = Tried();
            ASSERT_EQ(Place(":"), expected) << "step " << step;
        } else if (pick < 6) {
            Place(typed[random() % typed.size()]);
        } else if (std::vector<CatalogNode*> all = Volumes(); !all.empty() && pick < 9) {
            DeleteVolume(Catalog, all[random() % all.size()]);
        } else if (pick == 9 && step % 7 == 0) {
            Defaults.AutoName = step % 2 == 0 ? "VOL" : "DISK";
        }
    }
    EXPECT_GT(Volumes().size(), 100U) << "the numbers went past 099";
}

TEST_F(VolumeLabelsTest, AReadCatalogIsCountedAfresh) {
    EXPECT_EQ(Place(":"), "DISK001:");
    // As the catalog file's reader does: links without the catalog's help, then forgets.
    InsertChild(MakeNode("DISK002:", 0x18, 0, 0, ""), Catalog.Root);
    Catalog.Volumes.Forget();
    EXPECT_EQ(Place(":"), "DISK003:");
    NewCatalog(Catalog, Defaults.CatFilename);
    EXPECT_EQ(Place(":"), "DISK001:");
}

}  // namespace

// The label goes to the disk through its drive: renamed where it has one, created
// where not, and each failure says which of the two failed.
TEST_F(VolumeLabelsTest, WriteLabelRenamesOrCreatesAndSaysWhichFailed) {
    struct Case {
        const char* image;
        bool writable;
        std::optional<std::string_view> failure;
    };
    const Case cases[] = {
        {"label360.img", true, std::nullopt},
        {"blank160.img", true, std::nullopt},
        {"label360.img", false, "Volume relabel process failed"},
        {"blank160.img", false, "Volume label write failed"},
        {"trimmed.img", true, kLabelNotFitted},
    };
    for (const Case& c : cases) {
        TempTree t;
        const std::string image = t / c.image;
        std::filesystem::copy_file(std::string(DEXLO_SOURCE_DIR "/platform/media/fixtures/") + c.image, image);
        if (!c.writable) std::filesystem::permissions(image, std::filesystem::perms::owner_read);
        ASSERT_TRUE(plat::dos::MountDrive('D', image));
        plat::dos::Dir root;
        ASSERT_EQ(plat::dos::OpenDir("D:\\", root), plat::dos::Result::Ok);
        EXPECT_EQ(WriteLabel(root, "NEW NAME:"), c.failure) << c.image;
        std::string label;
        ASSERT_EQ(DiskLabelText(root, label), plat::dos::Result::Ok);
        EXPECT_EQ(label == "NEW NAME", !c.failure) << c.image << ": " << label;
        plat::dos::UnmountDrive('D');
    }
    EXPECT_EQ(WriteLabel(plat::dos::Dir(), "NEW NAME:"), "Volume label write failed") << "no drive";
}
