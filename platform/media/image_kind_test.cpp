/*
 * Checks the table of image kinds against itself, the lookup by extension, the manual and sample
 * images. EnteredExtensions gathers the entered rows into one set, which the lookup test and the
 * manual test both compare with. The last test reads fixtures from the source tree, so that tree
 * must be present at run time.
 */
#include "platform/media/image_kind.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/base/nest_limits.h"
#include "platform/media/fat_io.h"

#include "tests/support/manual_section.h"

namespace {

using plat::fat::ImageKind;

// The extensions of the kinds entered as images.
std::set<std::string> EnteredExtensions() {
    std::set<std::string> out;
    for (const ImageKind& kind : plat::fat::ImageKinds()) {
        if (!kind.entered) continue;
        const std::string list(kind.extensions);
        // The iterators point into both list and this regex, so both must be named objects that
        // outlive the loop.
        const std::regex extension(R"(\.[A-Z0-9]{1,3})");
        for (auto it = std::sregex_iterator(list.begin(), list.end(), extension); it != std::sregex_iterator(); ++it)
            out.insert(it->str());
    }
    return out;
}

TEST(ImageKinds, EachRowIsWhole) {
    for (const ImageKind& kind : plat::fat::ImageKinds()) {
        EXPECT_FALSE(kind.name.empty());
        EXPECT_NE(kind.probe, nullptr) << kind.name;
        // Each extension must be followed by a space or the end of the list: ".IMG .IMA" passes,
        // ".IMG.IMA" does not. An empty list passes too.
        EXPECT_TRUE(std::regex_match(std::string(kind.extensions), std::regex(R"((\.[A-Z0-9]{1,3}( |$))*)")))
            << kind.name;
    }
}

TEST(ImageKinds, TheEnteredExtensionsAreTheEnteredKinds) {
    const std::set<std::string> entered = EnteredExtensions();
    EXPECT_TRUE(entered.contains(".IMG"));
    for (const std::string& ext : entered) EXPECT_TRUE(plat::fat::IsEnteredImageExtension(ext)) << ext;
    // Near misses of a real entry are here too: a prefix, a missing dot, a trailing space and the
    // empty string, which a plain substring search of the list would accept.
    for (std::string_view other : {".CUE", ".BIN", ".IM", "IMG", ".IMG ", "", ".ZIP"})
        EXPECT_FALSE(plat::fat::IsEnteredImageExtension(other)) << other;
}

// The manual's section on entered images names the extensions the table enters.
TEST(ImageKinds, TheManualNamesTheEnteredExtensions) {
    const std::string section = ManualSection("Images and archives inside archives");
    ASSERT_FALSE(section.empty());
    std::set<std::string> named;
    const std::regex mention(R"(`(\.[A-Z0-9]{1,3})`)");
    for (auto it = std::sregex_iterator(section.begin(), section.end(), mention); it != std::sregex_iterator(); ++it)
        named.insert((*it)[1].str());
    // Comparing whole sets catches both an extension the manual leaves out and one it names that
    // the table does not enter.
    EXPECT_EQ(named, EnteredExtensions());
}

// The first 64 KiB of an image of every kind show its medium; zeros show none, except
// to a kind whose mark may lie past them (a fixed VHD's footer), taken at its name.
TEST(ImageKinds, TheFirstBytesOfAnImageShowWhetherItMayHoldAMedium) {
    struct Case {
        const char* fixture;
        const char* ext;
    };
    for (const Case& c : {Case{"label360.img", ".IMG"}, Case{"fat32.img", ".IMG"}, Case{"disk.img", ".IMG"},
                          Case{"gpt.img", ".IMG"}, Case{"cdrom.iso", ".ISO"}, Case{"label360.imd", ".IMD"},
                          Case{"dynamic.vhd", ".VHD"}, Case{"bigsector.img", ".IMG"}}) {
        SCOPED_TRACE(c.fixture);
        std::ifstream in(std::string(DEXLO_SOURCE_DIR "/platform/media/fixtures/") + c.fixture, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_FALSE(bytes.empty());
        // The full size is taken before the cut below, because the check is given the size of the
        // whole image along with its head.
        const std::uint64_t size = bytes.size();
        bytes.resize(std::min<std::size_t>(bytes.size(), plat::kMemberHeadBytes));
        EXPECT_TRUE(plat::fat::HeadMayHoldMedium(*plat::fat::MakeMemoryImage(bytes, false), size, c.ext));
    }
    const auto zeros = plat::fat::MakeMemoryImage(std::vector<std::uint8_t>(plat::kMemberHeadBytes), false);
    for (const ImageKind& kind : plat::fat::ImageKinds()) {
        if (kind.extensions.empty()) continue;
        // The first extension stands for the kind: ".IMG .IMA" gives ".IMG". Without a space, find
        // gives npos and substr takes the whole list.
        const std::string ext(kind.extensions.substr(0, kind.extensions.find(' ')));
        EXPECT_EQ(plat::fat::HeadMayHoldMedium(*zeros, std::uint64_t{16} << 20, ext), !kind.markInHead) << ext;
    }
}

}  // namespace
