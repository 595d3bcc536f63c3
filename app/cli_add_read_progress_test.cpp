#include "app/cli_add_read_progress.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <utility>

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

// A source that gives no volume is named by its own fault, in plain words.
TEST(AddReadProgress, ASourceFaultIsSaidInPlainWords) {
    using Kind = plat::SourceFault::Kind;
    const std::pair<plat::SourceFault, std::optional<std::string>> cases[] = {
        {{.kind = Kind::HostError, .error = ENOENT}, "No such file or directory"},
        {{.kind = Kind::HostError, .error = EACCES}, "Permission denied"},
        {{.kind = Kind::NotAMedium}, "not a disk image, archive or directory"},
        {{.kind = Kind::NoPartition, .partition = 2, .partitions = 1}, "partition 2 not found (the image has 1)"},
        {{.kind = Kind::NoPartition, .partition = 2, .partitions = 0}, "partition 2 not found (the image has none)"},
        {{}, std::nullopt},
    };
    for (const auto& [fault, text] : cases) EXPECT_EQ(SourceFaultText(fault), text);
}

}  // namespace
