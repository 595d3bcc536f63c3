#include "app/cli_catalog_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>

#include "catalog/catalog_test_fixture.h"
#include "platform/terminal/signals.h"

namespace {

class CliCatalogFileDeathTest : public CatalogFileFixture {};

// A signal during a subcommand's save stops it at the next entry, before the rename:
// the old file stays and the temporary file is gone.
TEST_F(CliCatalogFileDeathTest, AStopRequestDuringTheSaveKeepsTheOldFile) {
    tree_.File("C.CAT", "the old catalog");
    const std::string path = tree_.path() + "/C.CAT";
    EXPECT_EXIT(
        {
            CatalogNode* dir = Add(Add(Catalog.Root, "V:", 24, 0, 0), "", 0, 0, 0, "V:");
            for (int i = 0; i < 1000; ++i) InsertChild(MakeNode("FILE", 32, i, 4753), dir);
            plat::CatchSignals();
            plat::RecordSignal(SIGTERM);
            const bool failed = !SaveCatalogFile(Catalog, path).empty();
            bool tempLeft = false;
            for (const auto& e : std::filesystem::directory_iterator(tree_.path()))
                tempLeft = tempLeft || e.path().filename().string().starts_with(".dexlo-");
            _exit(failed && tree_.Read("C.CAT") == "the old catalog" && !tempLeft ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Without a signal the same save replaces the file.
TEST_F(CliCatalogFileDeathTest, TheSameSaveWithoutASignalReplacesTheFile) {
    tree_.File("C.CAT", "the old catalog");
    Add(Catalog.Root, "V:", 24, 0, 0);
    EXPECT_EQ(SaveCatalogFile(Catalog, tree_.path() + "/C.CAT"), "");
    EXPECT_NE(tree_.Read("C.CAT"), "the old catalog");
}

}  // namespace
