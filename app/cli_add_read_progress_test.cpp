#include "app/cli_add_read_progress.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/cli_add_progress.h"
#include "catalog/catalog_node.h"
#include "tests/support/catalog_nodes.h"

namespace {

// A step of the read draws the bar with the files made so far: the scan's directory
// node is not a file.
TEST(AddReadProgress, AStepCountsTheFilesMadeSoFar) {
    std::ostringstream err;
    AddProgress progress(AddProgressStyle::Bar, 1, err);
    CatalogNode* volume = NewNode();
    AddReadProgress report(progress, "b.img");
    CatalogNode* dir = MakeNode("", 0, 0, 0, "");
    InsertChild(dir, volume);
    InsertChild(MakeNode("A.TXT"), dir);
    InsertChild(MakeNode("B.TXT"), dir);
    report.Step();
    EXPECT_NE(err.str().find("0/1 volumes, 2 files  b.img"), std::string::npos) << err.str();
    DeleteSubtree(volume);
}

}  // namespace
