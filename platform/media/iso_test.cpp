// CD-ROM images: the disc as DOS saw it through its CD-ROM extension, compared with
// isoinfo; the label, no free space, no writing; damaged discs.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <regex>
#include <set>

#include "platform/base/unicode_text.h"
#include "platform/dos_api/dos.h"
#include "platform/dos_api/dos_file.h"
#include "platform/dos_api/drive.h"
#include "platform/media/fat_test_util.h"
#include "platform/media/iso_volume.h"

namespace {

using namespace fat_test;
using plat::DirEntry;
using plat::DirPath;

// One entry as isoinfo -l lists it, and as a DirEntry gives it.
struct IsoLine {
    std::string name;
    long long size;    // -1 for a directory
    std::string date;  // "May  5 1995"
    bool hidden;
    bool operator==(const IsoLine&) const = default;
};

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

IsoLine AsIsoLine(const DirEntry& e) {
    char date[16];
    int month = (e.date >> 5) & 15;
    std::snprintf(date, sizeof date, "%s %2d %4d", month >= 1 && month <= 12 ? kMonths[month - 1] : "?", e.date & 31,
                  1980 + (e.date >> 9));
    return {e.name.str(), (e.attr & 0x10) ? -1 : static_cast<long long>(e.size), date, (e.attr & 0x02) != 0};
}

// Each entry line of an isoinfo -l listing, with the directory it is listed under
// ("/", "/SUB/"), its type, size, date, flags and name as isoinfo shows them.
struct IsoinfoLine {
    const std::string& dir;
    bool isDir;
    long long size;
    std::string date;
    int flags;
    std::string name;
};
template <typename Listing, typename Visit>
Listing IsoinfoLines(const std::string& text, Visit visit) {
    Listing out;
    std::istringstream in(text);
    std::regex entry(R"(^([d-])\S+\s+\d+\s+\d+\s+\d+\s+(\d+) (\w{3} [ \d]\d \d{4}) \[ *\d+ ([0-9a-f]{2})\]  (.*?) ?$)");
    std::string dir;
    for (std::string l; std::getline(in, l);) {
        if (l.rfind("Directory listing of ", 0) == 0) {
            dir = l.substr(21);
            out[dir];
            continue;
        }
        std::smatch m;
        if (!std::regex_match(l, m, entry)) continue;
        visit(out[dir], IsoinfoLine{dir, m[1] == "d", m[1] == "d" ? -1 : std::stoll(m[2].str()), m[3].str(),
                                    std::stoi(m[4].str(), nullptr, 16), m[5].str()});
    }
    return out;
}

// isoinfo -l: the directories by path, each with its entries as DOS names (no ";1", no
// trailing dot); "." and ".." of the root left out, as DOS does.
std::map<std::string, std::vector<IsoLine>> IsoinfoListing(const std::string& iso) {
    using Listing = std::map<std::string, std::vector<IsoLine>>;
    return IsoinfoLines<Listing>(Shell("isoinfo -l -i '" + iso + "'"),
                                 [](std::vector<IsoLine>& entries, const IsoinfoLine& line) {
                                     std::string name = line.name.substr(0, line.name.find(';'));
                                     while (!name.empty() && name.back() == '.' && name != "." && name != "..")
                                         name.pop_back();
                                     if (line.dir == "/" && (name == "." || name == "..")) return;
                                     entries.push_back({name, line.size, line.date, (line.flags & 1) != 0});
                                 });
}

// cdrom.iso, and the CD images made of it as a drive would be given them: its CUE
// sheet as a MODE1/2048 track, BIN files of raw sectors with and without their sheets,
// and a mixed-mode disc whose data track follows an audio track.
const char* const kDiscsOfCdrom[] = {"cdrom.iso",  "cdrom.cue",  "cdrom1.cue", "cdrom2.cue",
                                     "cdrom1.bin", "cdrom2.bin", "mixed.cue"};

// Every file's bytes, by path, as a drive reads them.
void ReadAllFiles(plat::Drive& d, const DirPath& dir, const std::string& path,
                  std::map<std::string, std::string>& out) {
    std::vector<DirEntry> got;
    ASSERT_EQ(d.List(dir, got), plat::dos::Result::Ok) << path;
    for (const DirEntry& e : got) {
        if (e.name == "." || e.name == "..") continue;
        if (e.attr & 0x10) {
            DirPath next = dir;
            next.push_back(e.name);
            ReadAllFiles(d, next, path + "/" + e.name.str(), out);
        } else {
            ASSERT_EQ(ReadWhole(d, dir, e.name.view(), out[path + "/" + e.name.str()]), 0) << path;
        }
    }
}

TEST(Iso, ListingsMatchIsoinfo) {
    if (!HaveTool("isoinfo")) GTEST_SKIP() << "isoinfo (genisoimage) not installed";
    std::map<std::string, std::vector<IsoLine>> theirs = IsoinfoListing(Fixture("cdrom.iso"));
    ASSERT_EQ(theirs.size(), 3u);
    std::map<std::string, std::string> files;
    ReadAllFiles(*plat::MakeImageDrive(Fixture("cdrom.iso")), {}, "", files);
    ASSERT_EQ(files.size(), 6u);
    for (const char* disc : kDiscsOfCdrom) {
        SCOPED_TRACE(disc);
        auto d = plat::MakeImageDrive(Fixture(disc));
        for (const auto& [path, lines] : theirs) {
            DirPath dir;
            std::istringstream parts(path);
            for (std::string p; std::getline(parts, p, '/');)
                if (!p.empty()) dir.push_back(Str12(p));
            std::vector<DirEntry> got;
            ASSERT_EQ(d->List(dir, got), plat::dos::Result::Ok) << path;
            std::vector<IsoLine> ours;
            ours.reserve(got.size());
            for (const DirEntry& e : got) ours.push_back(AsIsoLine(e));
            EXPECT_EQ(ours, lines) << path;
        }
        std::map<std::string, std::string> read;
        ReadAllFiles(*d, {}, "", read);
        EXPECT_EQ(read, files);
    }
}

// CUE sheets that name no readable data track, and BIN files that hold no disc.
TEST(Iso, CdImagesWithoutADiscAreNoMedium) {
    TempDir t;
    auto sheet = [&](const std::string& name, const std::string& text) {
        std::string path = t.File(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    };
    fs::copy_file(Fixture("cdrom1.bin"), t.File("cdrom1.bin"));
    const struct {
        const char* what;
        std::string path;
        int ready;
    } cases[] = {
        {"its BIN missing", sheet("gone.cue", "FILE \"gone.bin\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n"),
         152},
        {"its BIN outside its folder",
         sheet("up.cue", "FILE \"../x/cdrom1.bin\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n"), 152},
        {"audio only", sheet("audio.cue", "FILE \"cdrom1.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"), 157},
        {"a mode of the wrong size",
         sheet("size.cue", "FILE \"cdrom1.bin\" BINARY\nTRACK 01 MODE1/2048\nINDEX 01 00:00:00\n"), 157},
        {"the track past the file",
         sheet("past.cue", "FILE \"cdrom1.bin\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 10:00:00\n"), 157},
        {"a BIN cut before its volume descriptor",
         [&] {
             std::vector<unsigned char> b = ReadHostFile(Fixture("cdrom1.bin"));
             b.resize(std::size_t{16} * 2352);
             WriteHostFile(t.File("cut.bin"), b);
             return t.File("cut.bin");
         }(),
         157},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::dos::Number(plat::MakeImageDrive(c.path)->Ready()), c.ready) << c.what;
}

TEST(Iso, NamesAttributesAndTimesAsDosShowedThem) {
    auto d = plat::MakeImageDrive(Fixture("cdrom.iso"));
    DirEntry e;
    ASSERT_EQ(d->Lookup({}, "noext", e), plat::dos::Result::Ok);
    EXPECT_EQ(e.name.view(), "NOEXT");
    ASSERT_EQ(d->Lookup({}, "LONG_FIL.TEX", e), plat::dos::Result::Ok);  // "Long File Name.text" at ISO level 1
    ASSERT_EQ(d->Lookup({}, "README.TXT", e), plat::dos::Result::Ok);
    EXPECT_EQ(e.attr, 0x01);                      // a disc is read-only
    EXPECT_EQ(e.time, (4 << 11) | (5 << 5) | 3);  // 04:05:06
    ASSERT_EQ(d->Lookup({}, "HIDDEN.TXT", e), plat::dos::Result::Ok);
    EXPECT_EQ(e.attr, 0x03);
    ASSERT_EQ(d->Lookup({}, "SUB", e), plat::dos::Result::Ok);
    EXPECT_EQ(e.attr, 0x10);
    EXPECT_EQ(d->Lookup({}, "README.TXT;1", e), plat::dos::Result::FileNotFound);
    EXPECT_TRUE(d->CanEnter({"SUB", "NESTED"}));
    EXPECT_FALSE(d->CanEnter({"README.TXT"}));
    std::vector<DirEntry> nested;
    ASSERT_EQ(d->List({"SUB", "NESTED"}, nested), plat::dos::Result::Ok);
    ASSERT_EQ(nested.size(), 3u);
    EXPECT_EQ(nested[0].name.view(), ".");
    EXPECT_EQ(nested[1].name.view(), "..");
}

TEST(Iso, DosNamesOfDirectoryRecords) {
    const struct {
        std::string iso;
        const char* dos;
    } cases[] = {
        {"README.TXT;1", "README.TXT"},
        {"NOEXT.;1", "NOEXT"},
        {"NOVERSION.TXT", "NOVERSIO.TXT"},
        {"A_VERY_LONG_NAME.TEXT;1", "A_VERY_L.TEX"},
        {"TWO.DOTS.TXT;1", "TWO.DOT"},
        {"DIR", "DIR"},
        {std::string("CR\rLF\n.\x1a;1"), "CR_LF_._"},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::iso::DosName(c.iso).view(), c.dos) << c.iso;
}

TEST(Iso, NamesThatShrinkToOneDosNameGetAliases) {
    // clash.iso: the file DATA.SET1.TXT, then the directory DATA.SET2 holding INNER.TXT.
    auto d = plat::MakeImageDrive(Fixture("clash.iso"));
    std::vector<plat::DirEntry> root;
    ASSERT_EQ(d->List({}, root), plat::dos::Result::Ok);
    ASSERT_EQ(root.size(), 2u);
    EXPECT_EQ(root[0].name.str(), "DATA.SET");
    EXPECT_EQ(root[1].name.str(), "DATA~1.SET");
    EXPECT_TRUE(root[1].attr & 0x10);
    std::string s;
    EXPECT_EQ(ReadWhole(*d, {}, "DATA.SET", s), 0);
    EXPECT_EQ(s, "set one\r\n");
    EXPECT_EQ(ReadWhole(*d, {"DATA~1.SET"}, "INNER.TXT", s), 0);
    EXPECT_EQ(s, "set two\r\n");
}

TEST(Iso, VolumeIdentifierIsTheLabelAndTheDiscCannotBeWritten) {
    auto d = plat::MakeImageDrive(Fixture("cdrom.iso"));
    Str11 label;
    bool found = false;
    ASSERT_EQ(d->GetLabel(label, found), plat::dos::Result::Ok);
    EXPECT_TRUE(found);
    EXPECT_EQ(label.view(), "DEXLO SHARE");  // "DEXLO SHAREWARE 1" cut to 11
    plat::dos::DiskFreeInfo info;
    ASSERT_EQ(d->DiskFree(info), plat::dos::Result::Ok);
    EXPECT_EQ(info.freeClusters, 0u);
    EXPECT_EQ(d->SetLabel("NEW"), plat::dos::Result::WriteProtected);
    std::unique_ptr<plat::FileHandle> h;
    EXPECT_EQ(d->Open({}, "README.TXT", plat::dos::FileMode::Write, h), plat::dos::Result::WriteProtected);
    EXPECT_EQ(d->Open({}, "README.TXT", plat::dos::FileMode::ReadWrite, h), plat::dos::Result::AccessDenied);
    EXPECT_EQ(d->Create({}, "NEW.TXT", h), plat::dos::Result::WriteProtected);

    // Through the label FCBs, as the label command uses them.
    namespace dos = plat::dos;
    dos::ResetDrives();
    ASSERT_TRUE(dos::MountDrive('R', Fixture("cdrom.iso")));
    std::array<std::uint8_t, dos::kFcbSize> fcb{}, dta{};
    fcb[0] = 0xFF;
    fcb[6] = dos::attr::VolumeId;
    fcb[7] = 18;
    std::memset(fcb.data() + 8, '?', 11);
    ASSERT_EQ(plat::dos::Number(dos::FcbSearchFirst(fcb.data(), dta.data())), 0);
    std::memcpy(dta.data() + 24, "NEW        ", 11);
    EXPECT_EQ(plat::dos::Number(dos::FcbRename(dta.data())), 150);
    dos::ResetDrives();
}

TEST(Iso, ArchivesAreReadThroughTheDosFileLayer) {
    if (!HaveTool("isoinfo")) GTEST_SKIP() << "isoinfo (genisoimage) not installed";
    namespace dos = plat::dos;
    dos::ResetDrives();
    ASSERT_TRUE(dos::MountDrive('R', Fixture("cdrom.iso")));
    dos::DosFile f;
    ASSERT_EQ(plat::dos::Number(f.Open("R:\\SUB\\ARCHIVE.ZIP")), 0);
    std::uint64_t size = 0;
    ASSERT_EQ(plat::dos::Number(f.FileSize(size)), 0);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::uint32_t got = 0;
    ASSERT_EQ(plat::dos::Number(f.Seek(0)), 0);
    ASSERT_EQ(plat::dos::Number(f.BlockRead(bytes.data(), static_cast<std::uint32_t>(size), got)), 0);
    EXPECT_EQ(got, size);
    EXPECT_EQ(plat::dos::Number(f.Close()), 0);
    EXPECT_EQ(bytes, Shell("isoinfo -i '" + Fixture("cdrom.iso") + "' -x '/SUB/ARCHIVE.ZIP;1'"));
    dos::ResetDrives();
}

// The offset of a root directory record of cdrom.iso by its recorded name.
std::size_t RecordOf(const std::vector<unsigned char>& iso, const std::string& name) {
    std::string b(iso.begin(), iso.end());
    std::size_t at = b.find(name, std::size_t{16} * 2048);
    EXPECT_NE(at, std::string::npos) << name;
    return at - 33;
}

TEST(Iso, DamagedDiscsGiveDiskErrorsAndKeepWhatWasRead) {
    std::vector<unsigned char> good = ReadHostFile(Fixture("cdrom.iso"));
    std::size_t readme = RecordOf(good, "README.TXT;1");
    std::size_t rootSector = readme / 2048 * 2048;
    const struct {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> damage;
        int listRoot;
        std::size_t kept;
        int ready;
    } cases[] = {
        {"no volume descriptor", [](auto& b) { b[16 * 2048 + 1] = 'X'; }, 157, 0, 157},
        {"image ends inside the root", [&](auto& b) { b.resize(rootSector + 1024); }, 161, 0, 0},
        {"a record runs past the directory's end",
         [&](auto& b) {
             std::size_t end = readme - rootSector + 10;
             b[16 * 2048 + 156 + 10] = static_cast<unsigned char>(end & 0xFF);
             b[16 * 2048 + 156 + 11] = static_cast<unsigned char>(end >> 8);
         },
         100, 3, 0},
        {"a record shorter than its name", [&](auto& b) { b[readme + 32] = 200; }, 100, 3, 0},
        {"a root of 1 GB", [&](auto& b) { b[16 * 2048 + 156 + 10 + 3] = 0x40; }, 100, 0, 0},
    };
    TempDir t;
    for (const auto& c : cases) {
        std::vector<unsigned char> b = good;
        c.damage(b);
        std::string img = t.File("damaged.iso");
        WriteHostFile(img, b);
        auto d = plat::MakeImageDrive(img);
        EXPECT_EQ(plat::dos::Number(d->Ready()), c.ready) << c.what;
        std::vector<DirEntry> got;
        EXPECT_EQ(plat::dos::Number(d->List({}, got)), c.listRoot) << c.what;
        EXPECT_EQ(got.size(), c.kept) << c.what;
    }
    // A file whose data lies past the end of the image.
    std::vector<unsigned char> b = good;
    b.resize(b.size() - std::size_t{2048} * 3);
    std::string img = t.File("short.iso");
    WriteHostFile(img, b);
    std::string s;
    EXPECT_EQ(ReadWhole(*plat::MakeImageDrive(img), {"SUB", "NESTED"}, "DEEP.TXT", s), 161);
}

TEST(Iso, FileInSeveralExtentsIsOneEntry) {
    // The records HIDDEN, LONG_FIL, NOEXT, README become README (80h: the file goes
    // on in the next record), README (HIDDEN's data), LONG_FIL, NOEXT.
    std::vector<unsigned char> b = ReadHostFile(Fixture("cdrom.iso"));
    std::size_t hidden = RecordOf(b, "HIDDEN.TXT;1"), readme = RecordOf(b, "README.TXT;1");
    std::size_t len = b[readme];
    ASSERT_EQ(b[hidden], len);
    auto bytes = [&](std::size_t from, std::size_t to) {
        return std::vector<unsigned char>(b.begin() + static_cast<std::ptrdiff_t>(from),
                                          b.begin() + static_cast<std::ptrdiff_t>(to));
    };
    std::vector<unsigned char> first = bytes(readme, readme + len);
    std::vector<unsigned char> second = bytes(hidden, hidden + len);
    std::vector<unsigned char> middle = bytes(hidden + len, readme);
    first[25] |= 0x80;
    second[25] = 0;
    std::copy_n("README.TXT;1", 12, second.begin() + 33);
    std::vector<unsigned char> region = first;
    region.insert(region.end(), second.begin(), second.end());
    region.insert(region.end(), middle.begin(), middle.end());
    std::copy(region.begin(), region.end(), b.begin() + static_cast<std::ptrdiff_t>(hidden));

    TempDir t;
    std::string img = t.File("extents.iso");
    WriteHostFile(img, b);
    auto d = plat::MakeImageDrive(img);
    std::vector<DirEntry> root;
    ASSERT_EQ(d->List({}, root), plat::dos::Result::Ok);
    ASSERT_EQ(root.size(), 4u);
    EXPECT_EQ(root[0].name.view(), "README.TXT");
    EXPECT_EQ(root[0].size, 17u + 8u);
    EXPECT_EQ(root[1].name.view(), "LONG_FIL.TEX");
    std::string s;
    ASSERT_EQ(ReadWhole(*d, {}, "README.TXT", s), 0);
    EXPECT_EQ(s, "Dexlo test disc\r\nhidden\r\n");
}

// A damaged record (badrec.iso, made by MAKE_DAMAGED.sh: F008's) costs the rest of its sector:
// the entries of the sectors after it are listed, and the listing says it is damaged.
TEST(Iso, ADamagedRecordSkipsToTheNextSector) {
    auto d = plat::MakeImageDrive(Fixture("badrec.iso"));
    std::vector<plat::DirEntry> root;
    EXPECT_EQ(d->List({}, root), plat::dos::Result::ReadError);
    ASSERT_GE(root.size(), 8u);
    EXPECT_EQ(root.front().name.view(), "F001.TXT");
    EXPECT_EQ(root[6].name.view(), "F007.TXT") << "the records before the damaged one (\".\", \"..\", seven files)";
    EXPECT_NE(root[7].name.view(), "F008.TXT");
    EXPECT_EQ(root.back().name.view(), "F120.TXT");
    EXPECT_GT(root.size(), 120u - 44u) << "two sectors of the three whole";
    EXPECT_LT(root.size(), 120u);
}

}  // namespace

namespace {

// Every directory of a drive by its long path ("/", "/Only Dirs/"), each with the long
// names of its entries (those without one by their DOS names) and their sizes.
using LongListing = std::map<std::string, std::multiset<std::pair<std::string, long long>>>;

void ListLongNames(plat::Drive& d, const DirPath& dir, const std::string& path, LongListing& out) {
    std::vector<DirEntry> got;
    ASSERT_EQ(d.List(dir, got), plat::dos::Result::Ok) << path;
    out[path];
    for (const DirEntry& e : got) {
        if (e.name == "." || e.name == "..") continue;
        const std::string name = e.longName.empty() ? e.name.str() : e.longName;
        bool isDir = (e.attr & 0x10) != 0;
        out[path].insert({name, isDir ? -1 : static_cast<long long>(e.size)});
        if (!isDir) continue;
        DirPath next = dir;
        next.push_back(e.name);
        ListLongNames(d, next, path + name + "/", out);
    }
}

// isoinfo -l with -R or -J: the names as they show them ("." and ".." left out).
LongListing IsoinfoLongListing(const std::string& iso, const std::string& option) {
    // isoinfo writes Joliet names in ISO-8859-1 (its default charset).
    std::string text = Shell("isoinfo " + option + " -l -i '" + iso + "'");
    if (option == "-J") text = plat::Latin1ToUtf8(text);
    return IsoinfoLines<LongListing>(text, [](auto& entries, const IsoinfoLine& line) {
        if (line.name != "." && line.name != "..") entries.insert({line.name, line.size});
    });
}

// names_rr.iso (-J -R) by its Rock Ridge names, names_j.iso (-J) by its Joliet names:
// the Joliet tree matched to the primary one by the files' extents, even where a
// folder holds only a folder, and empty files (which share a block) told apart.
TEST(Iso, LongNamesAsIsoinfoShowsThem) {
    if (!HaveTool("isoinfo")) GTEST_SKIP() << "isoinfo (genisoimage) not installed";
    for (const auto& [disc, option] : {std::pair{"names_rr.iso", "-R"}, std::pair{"names_j.iso", "-J"}}) {
        SCOPED_TRACE(disc);
        LongListing theirs = IsoinfoLongListing(Fixture(disc), option);
        ASSERT_EQ(theirs.size(), 5u);
        LongListing ours;
        ListLongNames(*plat::MakeImageDrive(Fixture(disc)), {}, "/", ours);
        EXPECT_EQ(ours, theirs);
    }
    // The Rock Ridge name of 200 letters goes on in a continuation area.
    DirEntry e;
    ASSERT_EQ(plat::MakeImageDrive(Fixture("names_rr.iso"))->Lookup({}, "LLLLLLLL.TXT", e), plat::dos::Result::Ok);
    EXPECT_EQ(e.longName, std::string(200, 'L') + ".txt");
    // Without Rock Ridge or Joliet, the recorded name, without ";1" or a trailing dot;
    // the same as the DOS name here (so a catalog keeps none).
    auto plain = plat::MakeImageDrive(Fixture("clash.iso"));
    ASSERT_EQ(plain->Lookup({}, "DATA~1.SET", e), plat::dos::Result::Ok);
    EXPECT_EQ(e.longName, "DATA.SET2");
    ASSERT_EQ(plat::MakeImageDrive(Fixture("cdrom.iso"))->Lookup({}, "LONG_FIL.TEX", e), plat::dos::Result::Ok);
    EXPECT_EQ(e.longName, "Long File Name.text") << "cdrom.iso has Joliet names";
}

}  // namespace
