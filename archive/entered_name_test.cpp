/*
 * Checks which names EnteredAsOf takes as an image, as an archive of some kind, or as neither. One
 * test goes through names written out by hand; the other builds names from the extensions in the
 * archive and image tables, so rows added there are tried too. Kinds are compared by address, as
 * both sides point into the same table.
 */
#include "archive/entered_name.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/media/image_kind.h"

namespace {

struct NameCase {
    const char* name;
    std::optional<arch::EnteredAs> expected;
};

TEST(EnteredName, TheLastExtensionSaysInAnyCase) {
    const arch::EnteredAs image{.image = true};
    const NameCase cases[] = {
        {"KEEN1.IMG", image},
        {"keen1.ima", image},
        {"SUB/DISK.VFD", image},
        {"CD.ISO", image},
        {"HD.VHD", image},
        {"DISK.IMD", image},
        {"A.DSK", image},
        {"INNER.ZIP", arch::EnteredAs{.kind = arch::ArchiveKindOfExtension(".ZIP")}},
        {"sub/inner.7z", arch::EnteredAs{.kind = arch::ArchiveKindOfExtension(".7Z")}},
        {"X.TAR.GZ", arch::EnteredAs{.kind = arch::ArchiveKindOfExtension(".GZ")}},
        {"README.TXT", std::nullopt},
        {"IMG", std::nullopt},
        {"SUB.ZIP/FILE", std::nullopt},  // an extension of a directory, not of the name
        {"X.ZIPX", std::nullopt},
    };
    for (const NameCase& c : cases) {
        const std::optional<arch::EnteredAs> got = arch::EnteredAsOf(c.name);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        // Both are empty here, since the ASSERT above has compared them.
        if (!got) continue;
        EXPECT_EQ(got->image, c.expected->image) << c.name;
        if (!got->image) {
            EXPECT_EQ(got->kind, c.expected->kind) << c.name;
        }
    }
}

// Every kind the tables enter is entered by its extension, whatever its length.
TEST(EnteredName, EveryEnteredKindOfTheTables) {
    for (const arch::ArchiveKind& kind : arch::ArchiveKinds()) {
        const std::optional<arch::EnteredAs> got = arch::EnteredAsOf("X" + std::string(kind.extension));
        // An ASSERT, because got is dereferenced next.
        ASSERT_TRUE(got.has_value()) << kind.extension;
        EXPECT_EQ(got->kind, &kind);
    }
    for (const plat::fat::ImageKind& kind : plat::fat::ImageKinds()) {
        if (!kind.entered || kind.extensions.empty()) continue;
        // Blanks separate the extensions of a row, and the first is taken; without a blank, find
        // gives npos and substr keeps the whole text.
        const std::string name = "X" + std::string(kind.extensions.substr(0, kind.extensions.find(' ')));
        EXPECT_TRUE(arch::IsImageName(name)) << name;
    }
}

}  // namespace
