// The later archive kinds reach the catalog through the adapter as the DOS kinds do:
// an archive node with a member node per listed member, "*** CORRUPTED ARCHIVE ***"
// on the entry of a damaged one, nothing for a file that holds no archive.
#include <filesystem>

#include "archive/archive_test_support.h"
#include "archive/arj_lister.h"
#include "archive/gz_lister.h"
#include "archive/libarchive_lister.h"
#include "archive/zoo_lister.h"

namespace {

// One fixture, the kind it is read as and the note its entry must carry afterwards.
struct KindCase {
    const char* file;
    ArchiveKind kind;
    std::string note;  // on the archive's entry
};

// googletest prints the parameter through this, so a failure names the fixture instead of dumping
// the struct's bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.file; }

// The names the lister hands over, as many as it lists.
class NameSink final : public arch::MemberSink {
public:
    // Copies the name, since the lister reuses its storage for the next member; true asks it to go
    // on.
    bool Add(const arch::Member& m) override {
        names.emplace_back(m.name);
        return true;
    }
    std::vector<std::string> names;
};

// Calls the lister without the adapter, for the test to compare with. Only ListGz takes the
// archive's name, which stands in when the header holds none. RAR, 7z, CAB, TAR and TGZ all take
// the default branch.
ListResult ListDirectly(ArchiveKind kind, const std::string& bytes, NameSink& sink, std::string_view name) {
    arch::MemorySource source({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    switch (kind) {
        case ArchiveKind::Arj: return arch::ListArj(source, sink);
        case ArchiveKind::Zoo: return arch::ListZoo(source, sink);
        case ArchiveKind::Gz: return arch::ListGz(source, sink, name);
        default: return arch::ListWithLibarchive(source, sink);
    }
}

class KindsThroughTheAdapter : public ArchiveTest, public ::testing::WithParamInterface<KindCase> {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        for (const auto& f : std::filesystem::directory_iterator(DEXLO_SOURCE_DIR "/archive/fixtures/kinds"))
            std::filesystem::copy_file(f.path(), HostPath(f.path().filename().string()));
    }
};

// Compares the number of member nodes with the number of names from ListDirectly, whose result is
// dropped: damage is checked through the entry's note instead.
TEST_P(KindsThroughTheAdapter, MakeTheMembersTheListerFinds) {
    ScopedUtc utc;
    const KindCase& c = GetParam();
    NameSink direct;
    ListDirectly(c.kind, FixtureBytes(std::string("kinds/") + c.file), direct, c.file);
    // Without this, a lister that finds nothing would agree with an adapter that makes no nodes.
    ASSERT_FALSE(direct.names.empty());

    CatalogNode* entry = Read(c.kind, c.file);
    auto archives = Archives();
    // An assertion, not an expectation, because archives[0] is used below.
    ASSERT_EQ(archives.size(), 1u);
    EXPECT_EQ(Note(archives[0]), std::string("\\") + c.file);
    EXPECT_EQ(Members(archives[0]).size(), direct.names.size());
    EXPECT_EQ(Note(entry), c.note);
}

const std::string kCorrupted = "*** CORRUPTED ARCHIVE ***";

INSTANTIATE_TEST_SUITE_P(
    Fixtures, KindsThroughTheAdapter,
    ::testing::Values(
        KindCase{"BASIC.ARJ", ArchiveKind::Arj, kNoNote}, KindCase{"CUT.ARJ", ArchiveKind::Arj, kCorrupted},
        KindCase{"BASIC.ZOO", ArchiveKind::Zoo, kNoNote}, KindCase{"R4BASIC.RAR", ArchiveKind::Rar, kNoNote},
        KindCase{"R5BASIC.RAR", ArchiveKind::Rar, kNoNote}, KindCase{"BASIC.7Z", ArchiveKind::SevenZip, kNoNote},
        KindCase{"BASIC.CAB", ArchiveKind::Cab, kNoNote}, KindCase{"BASIC.TAR", ArchiveKind::Tar, kNoNote},
        KindCase{"CUT.TAR", ArchiveKind::Tar, kCorrupted}, KindCase{"BASIC.TGZ", ArchiveKind::Tgz, kNoNote},
        KindCase{"NOTRAIL.TGZ", ArchiveKind::Tgz, kCorrupted}, KindCase{"BEXE.GZ", ArchiveKind::Gz, kNoNote}),
    [](const auto& caseInfo) {
        std::string name = caseInfo.param.file;
        // Test names take no dots, so BASIC.TAR becomes BASIC_TAR; keeping the extension tells it
        // from BASIC.TGZ. Each file name needs exactly one dot.
        name[name.find('.')] = '_';
        return name;
    });

TEST_F(ArchiveTest, AFileThatHoldsNoArchiveStaysAPlainFile) {
    // 300 times 'x' carries no archive signature, so no member is listed and the file must get
    // neither a note nor a message.
    tree_.File("JUNK.RAR", std::string(300, 'x'));
    CatalogNode* entry = Read(ArchiveKind::Rar, "JUNK.RAR");
    EXPECT_TRUE(Archives().empty());
    EXPECT_EQ(Note(entry), kNoNote);
    EXPECT_EQ(Message(), "");
}

}  // namespace
