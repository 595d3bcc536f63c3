#include "catalog/companion_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

#include "catalog/catalog_reader.h"
#include "catalog/catalog_save.h"
#include "catalog/catalog_test_fixture.h"
#include "catalog/companion_open.h"
#include "catalog/file_handle_stream.h"
#include "catalog/long_names.h"
#include "platform/host/host_file.h"

namespace {

TEST(CompanionText, EscapesWhatALineCannotHoldAndReadsItBack) {
    const std::pair<std::string, std::string> cases[] = {
        {"Stranded on Titan - Episode One.txt", "Stranded on Titan - Episode One.txt"},
        {"se\xC3\xB1or.doc", "se\xC3\xB1or.doc"},        // UTF-8 stays
        {"a\tb\\c\x7F\x01", "a\\x09b\\x5Cc\\x7F\\x01"},  // TAB, backslash, DEL, control
        {"caf\xE9 \xC3", "caf\\xE9 \\xC3"},              // not UTF-8, a cut sequence
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},             // a surrogate is not UTF-8
        {"\\x41", "\\x5Cx41"},                           // an escape's look-alike
    };
    for (const auto& [raw, escaped] : cases) {
        EXPECT_EQ(companion::Escape(raw), escaped) << raw;
        EXPECT_EQ(companion::Unescape(escaped), raw) << escaped;
    }
}

TEST(CompanionText, TheHeaderHasOneLengthAndNamesItsCatalog) {
    const companion::CatalogSum sum{123456, 0xDEADBEEF};
    const std::string line = companion::HeaderLine(sum);
    EXPECT_EQ(line.size(), companion::HeaderLine({}).size());
    EXPECT_EQ(companion::ParseHeader(line.substr(0, line.size() - 1)), sum);
    EXPECT_FALSE(companion::ParseHeader("DEXLO-DXI\t2\tlength=1\tcrc32=0"));
    EXPECT_EQ(companion::CompanionPathOf("/a/CATALOG.CAT"), "/a/CATALOG.CAT.DXI");
    EXPECT_EQ(companion::CompanionPathOf("/a/my.cat"), "/a/my.cat.dxi");
    EXPECT_EQ(companion::PendingPathOf("/a/my.cat.dxi"), "/a/my.cat.dxi.new");
}

class CompanionFileTest : public CatalogFileFixture {
protected:
    std::string Path(const std::string& name = "CATALOG.CAT") const { return tree_.path() + "/" + name; }

    // One volume: a directory with a long path and an entry with a long name, a second
    // volume with one long-named entry.
    void Build(const std::string& tag) {
        CatalogNode* vol = Add(Catalog.Root, "SAGA:", 24, 0, 0);
        CatalogNode* dir = Add(vol, "", 0, 0, 0, "SAGA:\\SPACEM~1");
        long_names::Set(dir, long_names::kPath, "SAGA:\\Space Miner Saga (1991)");
        CatalogNode* file = Add(dir, "STRAND~1.TXT", 32, 3, 4753, "a comment");
        long_names::Set(file, long_names::kName, "Stranded on Titan " + tag + ".txt");
        Add(Add(vol, "", 0, 0, 0, "SAGA:"), "SPACEM~1", 16, -1, 4753);
        CatalogNode* other = Add(Add(Add(Catalog.Root, "OTHER:", 24, 0, 0), "", 0, 0, 0, "OTHER:"), "A.TXT", 32, 1, 1);
        long_names::Set(other, long_names::kName, "a " + tag + ".txt");
    }

    SaveResult Save(const SaveFaultPoint& fault = {}, const std::string& name = "CATALOG.CAT") {
        const std::string path = Path(name);
        Progress quiet;
        return SaveCatalog(
            Catalog.Root, [&](auto& out) { return plat::ReplaceHostFile(path, out); }, companion::CompanionPathOf(path),
            quiet, fault);
    }

    // Reads the catalog back with its companion; the entry the companion differs from.
    std::int64_t Load(const std::string& name = "CATALOG.CAT") {
        NewCatalog(Catalog, "T:\\" + name);
        std::unique_ptr<plat::FileHandle> file;
        EXPECT_EQ(plat::OpenHostFile(Path(name), plat::dos::FileMode::Read, false, file), plat::dos::Result::Ok);
        HandleSource source(*file);
        OpenedCompanion opened = OpenCompanionOf(Path(name));
        std::optional<HandleSource> companionSource;
        std::optional<companion::Reader> reader;
        if (opened.file) reader.emplace(companionSource.emplace(*opened.file));
        Progress quiet;
        ReadResult r = ReadCatalogText(source, Catalog.Root, quiet, reader ? &*reader : nullptr);
        EXPECT_TRUE(r.whole);
        return r.companionDiffersFrom;
    }

    // Every long name and path of the tree, in catalog order.
    static std::string Names(const CatalogNode* parent) {
        std::string s;
        for (const CatalogNode* c = parent->Child(); c != nullptr; c = c->Next()) {
            if (long_names::Has(c)) s += "[" + LongPathOf(*c) + "]";
            s += Names(c);
        }
        return s;
    }
};

TEST_F(CompanionFileTest, LongNamesComeBackWithTheirNodesAndTheCatalogStaysAsItWas) {
    Build("A");
    ASSERT_TRUE(Save().Saved());
    const std::string withNames = HostRead("CATALOG.CAT");
    const std::string before = Names(Catalog.Root);
    EXPECT_EQ(Load(), 0);
    EXPECT_EQ(Names(Catalog.Root), before);
    EXPECT_EQ(before,
              "[SAGA:\\Space Miner Saga (1991)][SAGA:\\Space Miner Saga (1991)\\Stranded on Titan A.txt]"
              "[OTHER:\\a A.txt]");
    // The same tree without long names: the same catalog file, and no companion.
    NewCatalog(Catalog, "T:\\PLAIN.CAT");
    Build("A");
    for (CatalogNode* v = Catalog.Root->Child(); v; v = v->Next())
        for (CatalogNode* d = v->Child(); d; d = d->Next()) {
            long_names::Drop(d);
            for (CatalogNode* e = d->Child(); e; e = e->Next()) long_names::Drop(e);
        }
    EXPECT_FALSE(long_names::Any());
    ASSERT_TRUE(Save({}, "PLAIN.CAT").Saved());
    EXPECT_EQ(HostRead("PLAIN.CAT"), withNames);
    EXPECT_FALSE(HostExists("PLAIN.CAT.DXI"));
    // A catalog that had a companion and has nothing to keep gets a header alone.
    ASSERT_TRUE(Save().Saved());
    EXPECT_EQ(HostRead("CATALOG.CAT.DXI"),
              companion::HeaderLine({withNames.size(), [&] {
                                         return static_cast<std::uint32_t>(
                                             crc32(0, reinterpret_cast<const Bytef*>(withNames.data()),
                                                   static_cast<uInt>(withNames.size())));
                                     }()}));
}

// A save stopped after each of its steps leaves a catalog and a companion of one save:
// the long names read back are those saved with the catalog read back.
TEST_F(CompanionFileTest, ASaveStoppedAfterAnyStepLeavesACatalogWithItsOwnCompanion) {
    const SaveStep steps[] = {SaveStep::CatalogWritten, SaveStep::CompanionWritten, SaveStep::CompanionPending,
                              SaveStep::CatalogInPlace, SaveStep::CompanionInPlace};
    for (SaveStep stop : steps) {
        std::filesystem::remove_all(tree_.path());
        std::filesystem::create_directories(tree_.path());
        NewCatalog(Catalog, "T:\\CATALOG.CAT");
        Build("old");
        ASSERT_TRUE(Save().Saved());
        const std::string oldNames = Names(Catalog.Root);
        NewCatalog(Catalog, "T:\\CATALOG.CAT");
        Build("new");
        Add(Catalog.Root, "THIRD:", 24, 0, 0);  // the new catalog is longer too
        const std::string newNames = Names(Catalog.Root);
        (void)Save([&](SaveStep step) { return step == stop; });
        const bool catalogIsNew = HostRead("CATALOG.CAT").find("THIRD:") != std::string::npos;
        EXPECT_EQ(Load(), 0) << static_cast<int>(stop);
        EXPECT_EQ(Names(Catalog.Root), catalogIsNew ? newNames : oldNames) << static_cast<int>(stop);
        // The next save tidies: one companion under its own name.
        ASSERT_TRUE(Save().Saved());
        EXPECT_FALSE(HostExists("CATALOG.CAT.DXI.NEW"));
        EXPECT_EQ(Load(), 0);
    }
}

// Another program deleted the first volume by hand: the long names before the edit
// stay, the rest are left out, and the reader says from which entry.
TEST_F(CompanionFileTest, ACatalogEditedByHandKeepsLongNamesUpToTheEdit) {
    CatalogNode* first = Add(Catalog.Root, "FIRST:", 24, 0, 0);
    long_names::Set(first, long_names::kName, "First disk");
    Build("A");
    ASSERT_TRUE(Save().Saved());
    std::string text = HostRead("CATALOG.CAT");
    // The second volume deleted: its 6 lines (entry, dir, path, entry, comment, dir, ...).
    const std::size_t from = text.find("24        0 0 FTTSAGA:");
    const std::size_t to = text.find("24        0 0 FFTOTHER:");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    text.erase(from, to - from);
    HostWrite("CATALOG.CAT", text);
    EXPECT_EQ(Load(), 3);  // the first line left (node 3) belonged to the deleted volume
    EXPECT_EQ(Names(Catalog.Root), "[First disk]");
    EXPECT_EQ(companion::DiffersNotice("CATALOG.CAT.DXI", 2),
              "CATALOG.CAT.DXI differs from entry 2: long names left out from there");
}

// A node freed by a delete takes its long name along: the node made next in its place
// has none.
TEST_F(CompanionFileTest, AFreedNodeLeavesNoLongNameToItsSuccessor) {
    Build("A");
    CatalogNode* volume = Catalog.Root->Child();
    DeleteSubtree(volume);
    EXPECT_TRUE(long_names::Any());  // the other volume's
    CatalogNode* fresh = NewNode();
    EXPECT_FALSE(long_names::Has(fresh));
    DeleteSubtree(fresh);
    DeleteSubtree(Catalog.Root->Child());
    EXPECT_FALSE(long_names::Any());
}

}  // namespace
