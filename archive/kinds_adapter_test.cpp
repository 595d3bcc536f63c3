// The later archive kinds reach the catalog through the adapter as the DOS kinds do:
// an archive node with a member node per listed member, "*** CORRUPTED ARCHIVE ***"
// on the entry of a damaged one, nothing for a file that holds no archive.
#include <filesystem>

#include "archive/archive_kind.h"
#include "archive/archive_test_support.h"

namespace {

struct KindCase {
    const char* file;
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

// What the lister of the kind the name says finds, called on the bytes directly.
ListResult ListDirectly(const std::string& bytes, NameSink& sink, std::string_view name) {
    arch::MemorySource source({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    return arch::ArchiveKindOf(name)->list(source, sink, name);
}

class KindsThroughTheAdapter : public ArchiveTest, public ::testing::WithParamInterface<KindCase> {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        for (const auto& f : std::filesystem::directory_iterator(DEXLO_SOURCE_DIR "/archive/fixtures/kinds"))
            std::filesystem::copy_file(f.path(), HostPath(f.path().filename().string()));
    }
};

TEST_P(KindsThroughTheAdapter, MakeTheMembersTheListerFinds) {
    ScopedUtc utc;
    const KindCase& c = GetParam();
    NameSink direct;
    ListDirectly(FixtureBytes(std::string("kinds/") + c.file), direct, c.file);
    ASSERT_FALSE(direct.names.empty());

    CatalogNode* entry = Read(c.file);
    auto archives = Archives();
    ASSERT_EQ(archives.size(), 1u);
    EXPECT_EQ(Note(archives[0]), std::string("\\") + c.file);
    EXPECT_EQ(Members(archives[0]).size(), direct.names.size());
    EXPECT_EQ(Note(entry), c.note);
}

const std::string kCorrupted = "*** CORRUPTED ARCHIVE ***";

INSTANTIATE_TEST_SUITE_P(Fixtures, KindsThroughTheAdapter,
                         ::testing::Values(KindCase{"BASIC.ARJ", kNoNote}, KindCase{"CUT.ARJ", kCorrupted},
                                           KindCase{"BASIC.ZOO", kNoNote}, KindCase{"R4BASIC.RAR", kNoNote},
                                           KindCase{"R5BASIC.RAR", kNoNote}, KindCase{"BASIC.7Z", kNoNote},
                                           KindCase{"BASIC.CAB", kNoNote}, KindCase{"BASIC.TAR", kNoNote},
                                           KindCase{"CUT.TAR", kCorrupted}, KindCase{"BASIC.TGZ", kNoNote},
                                           KindCase{"NOTRAIL.TGZ", kCorrupted}, KindCase{"BEXE.GZ", kNoNote}),
                         [](const auto& caseInfo) {
                             std::string name = caseInfo.param.file;
                             name[name.find('.')] = '_';
                             return name;
                         });

TEST_F(ArchiveTest, AFileThatHoldsNoArchiveStaysAPlainFile) {
    tree_.File("JUNK.RAR", std::string(300, 'x'));
    CatalogNode* entry = Read("JUNK.RAR");
    EXPECT_TRUE(Archives().empty());
    EXPECT_EQ(Note(entry), kNoNote);
    EXPECT_EQ(Message(), "");
}

}  // namespace
