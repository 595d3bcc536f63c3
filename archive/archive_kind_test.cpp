#include "archive/archive_kind.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "archive/lister.h"
#include "platform/base/nest_limits.h"

#include "tests/support/manual_section.h"

namespace {

using arch::ArchiveKind;

// The name of the kind a name is told as, or "" for none.
std::string_view KindName(std::string_view name) {
    const ArchiveKind* kind = arch::ArchiveKindOf(name);
    return kind != nullptr ? kind->name : "";
}

TEST(ArchiveKindOf, ByExtension) {
    const struct {
        const char* name;
        std::string_view kind;
    } cases[] = {
        {"X.ARC", "ARC"},
        {"X.ZIP", "ZIP"},
        {"X.LZH", "LZH"},
        {"X.ARJ", "ARJ"},
        {"X.ZOO", "ZOO"},
        {"X.RAR", "RAR"},
        {"X.7Z", "7z"},
        {"X.CAB", "CAB"},
        {"X.TAR", "TAR"},
        {"X.TGZ", "TGZ"},
        {"X.GZ", "GZ"},
        {"X.TAR.GZ", "GZ"},
        // The three DOS kinds anywhere in the name, as they always were; the others
        // only as the extension.
        {"A.ZIPX", "ZIP"},
        {"A.GZIP", ""},
        {"A.TARS", ""},
        {"X.zip", ""},
        {"README", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(KindName(c.name), c.kind) << c.name;
}

TEST(ArchiveKinds, EachRowIsWholeAndItsExtensionItsOwn) {
    std::set<std::string_view> extensions;
    for (const ArchiveKind& kind : arch::ArchiveKinds()) {
        EXPECT_FALSE(kind.name.empty());
        EXPECT_TRUE(std::regex_match(std::string(kind.extension), std::regex(R"(\.[A-Z0-9]{1,3})"))) << kind.name;
        EXPECT_NE(kind.list, nullptr) << kind.name;
        EXPECT_TRUE(extensions.insert(kind.extension).second) << kind.extension;
        EXPECT_EQ(arch::ArchiveKindOfExtension(kind.extension), &kind);
    }
}

// The manual's section on archives names every kind by its extension, and no other.
TEST(ArchiveKinds, AreTheManualsKinds) {
    const std::string section = ManualSection("Archives");
    ASSERT_FALSE(section.empty());
    std::set<std::string> named;
    const std::regex mention(R"(`\*?(\.[A-Z0-9]{1,3})`)");
    for (auto it = std::sregex_iterator(section.begin(), section.end(), mention); it != std::sregex_iterator(); ++it)
        named.insert((*it)[1].str());
    std::set<std::string> kinds;
    for (const ArchiveKind& kind : arch::ArchiveKinds()) kinds.emplace(kind.extension);
    EXPECT_EQ(named, kinds);
}

// A kind whose mark lies at its start is told by an entered member's first 64 KiB
// (here a small archive of it, zeros after it); zeros are none of it. Every other kind
// is taken at the member's name.
TEST(ArchiveKinds, TheFirstBytesOfAMemberShowTheKindsMarkedAtTheStart) {
    const std::multimap<std::string_view, std::string> fixtures = {
        {"ARC", "BASIC.ARC"}, {"ZOO", "kinds/BASIC.ZOO"}, {"GZ", "kinds/BEXE.GZ"}, {"GZ", "kinds/TARGZ.GZ"}};
    const std::vector<std::uint8_t> zeros(plat::kMemberHeadBytes);
    for (const ArchiveKind& kind : arch::ArchiveKinds()) {
        SCOPED_TRACE(kind.name);
        const std::string name = "X" + std::string(kind.extension);
        arch::MemorySource none(zeros);
        EXPECT_EQ(arch::HeadMayHoldArchive(kind, none, name), !kind.markAtStart);
        if (!kind.markAtStart) continue;
        ASSERT_GT(fixtures.count(kind.name), 0u) << "a fixture for each kind marked at the start";
        for (auto [at, end] = fixtures.equal_range(kind.name); at != end; ++at) {
            std::ifstream in(DEXLO_SOURCE_DIR "/archive/fixtures/" + at->second, std::ios::binary);
            std::vector<std::uint8_t> head{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            ASSERT_FALSE(head.empty()) << at->second;
            head.resize(plat::kMemberHeadBytes);
            arch::MemorySource source(head);
            EXPECT_TRUE(arch::HeadMayHoldArchive(kind, source, name)) << at->second;
        }
    }
}

}  // namespace
