/*
 * Checks the description reader on fixture archives, on damaged bytes and on bare names. Read goes
 * through ReadDescriptionMember, so the choice of reader by kind is tested along with the reading.
 */
#include "archive/description_member.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The tab, the trailing blanks, the empty line and the closing 1Ah must all come back: the
// comparison is byte for byte.
const std::string kDiz =
    "GAME v1.0 -\ta fine game\r\n\r\n  by someone  \r\n"
    "Register for more levels. Register for more levels. Register for more levels.\r\n\x1a";
const std::string kSdi = "A second-choice description\r\n";

std::vector<std::uint8_t> Fixture(const std::string& name) {
    std::ifstream in(DEXLO_SOURCE_DIR "/archive/fixtures/descriptions/" + name, std::ios::binary);
    // ASSERT needs a void function, so a fixture that does not open is reported here and then read
    // as empty.
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<std::string> Read(arch::ArchiveKind kind, const std::vector<std::uint8_t>& bytes) {
    arch::MemorySource source(bytes);
    return arch::ReadDescriptionMember(kind, source);
}

TEST(DescriptionMember, ComesOutOfEveryKindThatDecompresses) {
    using K = arch::ArchiveKind;
    const struct {
        const char* file;
        K kind;
        std::optional<std::string> want;
    } cases[] = {
        {"DIZ.ZIP", K::Zip, kDiz},
        {"STORED.ZIP", K::Zip, kDiz},
        {"SDI.ZIP", K::Zip, kSdi},
        {"BOTH.ZIP", K::Zip, kDiz},
        {"NONE.ZIP", K::Zip, std::nullopt},
        {"INSUB.ZIP", K::Zip, std::nullopt},
        {"DIZ.LZH", K::Lzh, kDiz},
        {"DIZ.7Z", K::SevenZip, kDiz},
        {"DIZ.CAB", K::Cab, kDiz},
        {"DIZ.TGZ", K::Tgz, kDiz},
        // A kind whose members are not decompressed gives none, whatever it holds.
        {"DIZ.ZIP", K::Arj, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Read(c.kind, Fixture(c.file)), c.want) << c.file;
}

TEST(DescriptionMember, DamagedDataGivesNone) {
    std::vector<std::uint8_t> zip = Fixture("DIZ.ZIP");
    // Local headers come before the central directory in a ZIP, so the first match is the local
    // one; 11 is the length of the name.
    const std::string_view text(reinterpret_cast<const char*>(zip.data()), zip.size());
    // The deflated data of FILE_ID.DIZ, right after its local header and name.
    const std::size_t at = text.find("FILE_ID.DIZ") + 11;
    ASSERT_LT(at, zip.size());
    // The low three bits of FFh announce a last deflate block of type 3, which is reserved, so
    // inflate refuses the data at its first byte.
    for (std::size_t i = at; i < at + 8; ++i) zip[i] = 0xFF;
    EXPECT_EQ(Read(arch::ArchiveKind::Zip, zip), std::nullopt);

    std::vector<std::uint8_t> cut = Fixture("DIZ.7Z");
    // 7z keeps its index of members at the end, so the first half alone has none.
    cut.resize(cut.size() / 2);
    EXPECT_EQ(Read(arch::ArchiveKind::SevenZip, cut), std::nullopt);
}

TEST(DescriptionMember, NamesAreTakenAtTheRootInAnyCase) {
    EXPECT_EQ(arch::DescriptionRank("file_id.diz"), 0);
    EXPECT_EQ(arch::DescriptionRank("./FILE_ID.DIZ"), 0);
    EXPECT_EQ(arch::DescriptionRank("Desc.Sdi"), 1);
    EXPECT_EQ(arch::DescriptionRank("SUB/FILE_ID.DIZ"), std::nullopt);
    EXPECT_EQ(arch::DescriptionRank("FILE_ID.DIZX"), std::nullopt);
}

}  // namespace
