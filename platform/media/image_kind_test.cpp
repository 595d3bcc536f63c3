#include "platform/media/image_kind.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "tests/support/manual_section.h"

namespace {

using plat::fat::ImageKind;

// The extensions of the kinds entered as images.
std::set<std::string> EnteredExtensions() {
    std::set<std::string> out;
    for (const ImageKind& kind : plat::fat::ImageKinds()) {
        if (!kind.entered) continue;
        const std::string list(kind.extensions);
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
        EXPECT_TRUE(std::regex_match(std::string(kind.extensions), std::regex(R"((\.[A-Z0-9]{1,3}( |$))*)")))
            << kind.name;
    }
}

TEST(ImageKinds, TheEnteredExtensionsAreTheEnteredKinds) {
    const std::set<std::string> entered = EnteredExtensions();
    EXPECT_TRUE(entered.contains(".IMG"));
    for (const std::string& ext : entered) EXPECT_TRUE(plat::fat::IsEnteredImageExtension(ext)) << ext;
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
    EXPECT_EQ(named, EnteredExtensions());
}

}  // namespace
