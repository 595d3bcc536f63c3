/*
 * Reads fixture archives, whole or spoilt in memory, through ReadDescriptionMember and compares
 * the text with two known descriptions. Fixture loads the bytes, and Read picks the kind from an
 * extension given apart from the file name, so a file can be read as a kind it is not. The ranking
 * of names is tested by itself, without an archive.
 */
#include "archive/description_member.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The tab, the blanks, the CR LF pairs and the closing 1Ah must all come back, so a reader that
// trimmed or converted the text would fail.
const std::string kDiz =
    "GAME v1.0 -\ta fine game\r\n\r\n  by someone  \r\n"
    "Register for more levels. Register for more levels. Register for more levels.\r\n\x1a";
const std::string kSdi = "A second-choice description\r\n";

std::vector<std::uint8_t> Fixture(const std::string& name) {
    std::ifstream in(DEXLO_SOURCE_DIR "/archive/fixtures/descriptions/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The description of an archive read as the kind the extension ext names.
std::optional<std::string> Read(std::string_view ext, const std::vector<std::uint8_t>& bytes) {
    arch::MemorySource source(bytes);
    // ext must be an extension the table knows, as the result is dereferenced directly.
    return arch::ReadDescriptionMember(*arch::ArchiveKindOfExtension(ext), source);
}

TEST(DescriptionMember, ComesOutOfEveryKindThatDecompresses) {
    const struct {
        const char* file;
        std::string_view ext;
        std::optional<std::string> want;
    } cases[] = {
        {"DIZ.ZIP", ".ZIP", kDiz},
        {"STORED.ZIP", ".ZIP", kDiz},
        {"SDI.ZIP", ".ZIP", kSdi},
        {"BOTH.ZIP", ".ZIP", kDiz},
        {"NONE.ZIP", ".ZIP", std::nullopt},
        {"INSUB.ZIP", ".ZIP", std::nullopt},
        {"DIZ.LZH", ".LZH", kDiz},
        {"DIZ.7Z", ".7Z", kDiz},
        {"DIZ.CAB", ".CAB", kDiz},
        {"DIZ.TGZ", ".TGZ", kDiz},
        // A kind whose members are not decompressed gives none, whatever it holds.
        {"DIZ.ZIP", ".ARJ", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Read(c.ext, Fixture(c.file)), c.want) << c.file;
}

TEST(DescriptionMember, DamagedDataGivesNone) {
    std::vector<std::uint8_t> zip = Fixture("DIZ.ZIP");
    const std::string_view text(reinterpret_cast<const char*>(zip.data()), zip.size());
    // The deflated data of FILE_ID.DIZ, right after its local header and name.
    const std::size_t at = text.find("FILE_ID.DIZ") + 11;
    ASSERT_LT(at, zip.size());
    // The low bits of FFh give deflate block type 3, which is reserved, so inflate fails on the
    // first byte.
    for (std::size_t i = at; i < at + 8; ++i) zip[i] = 0xFF;
    EXPECT_EQ(Read(".ZIP", zip), std::nullopt);

    std::vector<std::uint8_t> cut = Fixture("DIZ.7Z");
    // A 7z file keeps the header that describes its members at the end, so the front half has lost
    // it.
    cut.resize(cut.size() / 2);
    EXPECT_EQ(Read(".7Z", cut), std::nullopt);
}

TEST(DescriptionMember, NamesAreTakenAtTheRootInAnyCase) {
    EXPECT_EQ(arch::DescriptionRank("file_id.diz"), 0);
    EXPECT_EQ(arch::DescriptionRank("./FILE_ID.DIZ"), 0);
    EXPECT_EQ(arch::DescriptionRank("Desc.Sdi"), 1);
    EXPECT_EQ(arch::DescriptionRank("SUB/FILE_ID.DIZ"), std::nullopt);
    EXPECT_EQ(arch::DescriptionRank("FILE_ID.DIZX"), std::nullopt);
}

}  // namespace
