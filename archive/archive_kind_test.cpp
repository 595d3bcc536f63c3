/*
 * Checks, through one table of names, that ArchiveKindOf finds the right kind or none.
 */
#include "archive/archive_kind.h"

#include <gtest/gtest.h>

namespace {

using arch::ArchiveKind;

TEST(ArchiveKindOf, ByExtension) {
    // The search is case-sensitive, so X.zip has no kind. A.GZIP holds .GZ at offset 1, but 1 + 3
    // = 4 is short of its length 6, so the extension rule rejects it.
    const struct {
        const char* name;
        std::optional<ArchiveKind> kind;
    } cases[] = {
        {"X.ARC", ArchiveKind::Arc},
        {"X.ZIP", ArchiveKind::Zip},
        {"X.LZH", ArchiveKind::Lzh},
        {"X.ARJ", ArchiveKind::Arj},
        {"X.ZOO", ArchiveKind::Zoo},
        {"X.RAR", ArchiveKind::Rar},
        {"X.7Z", ArchiveKind::SevenZip},
        {"X.CAB", ArchiveKind::Cab},
        {"X.TAR", ArchiveKind::Tar},
        {"X.TGZ", ArchiveKind::Tgz},
        {"X.GZ", ArchiveKind::Gz},
        // The three DOS kinds anywhere in the name, as they always were; the others
        // only as the extension.
        {"A.ZIPX", ArchiveKind::Zip},
        {"A.GZIP", std::nullopt},
        {"A.TARS", std::nullopt},
        {"X.zip", std::nullopt},
        {"README", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(arch::ArchiveKindOf(c.name), c.kind) << c.name;
}

}  // namespace
