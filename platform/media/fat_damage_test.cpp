// Damaged images: every call fails with a disk error code or succeeds; none crashes,
// hangs or reads outside the image.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "platform/dos_api/drive.h"
#include "platform/media/fat_test_util.h"

namespace {

using namespace fat_test;
using plat::DirEntry;
using plat::DirPath;

// The image offset of a root entry by its 11 name bytes.
unsigned SlotOf(const std::string& img, unsigned rootSector, const char* name11) {
    std::vector<unsigned char> b = ReadHostFile(img);
    for (unsigned at = rootSector * 512; at + 32 <= b.size(); at += 32) {
        if (std::equal(name11, name11 + 11, b.begin() + at)) return at;
    }
    ADD_FAILURE() << name11;
    return 0;
}

// label360.img: root at sector 5; FRAG.TXT on clusters 9, 11, 12.
unsigned FragSlot(const std::string& img) { return SlotOf(img, 5, "FRAG    TXT"); }
unsigned SubSlot(const std::string& img) { return SlotOf(img, 5, "SUB        "); }

struct Damage {
    const char* what;
    const char* image;
    std::function<void(const std::string&)> apply;
    std::function<int(plat::Drive&)> call;
    int code;
};

int ReadFrag(plat::Drive& d) {
    std::string s;
    return ReadWhole(d, {}, "FRAG.TXT", s);
}
int ListSub(plat::Drive& d) {
    std::vector<DirEntry> v;
    return plat::dos::Number(d.List({"SUB"}, v));
}
int ListRoot(plat::Drive& d) {
    std::vector<DirEntry> v;
    return plat::dos::Number(d.List({}, v));
}

unsigned FirstCluster(const std::string& img, unsigned slot) {
    std::vector<unsigned char> b = ReadHostFile(img);
    return Le16At(b, slot + 26);
}

// A root of 65520 entries on a disk of 65535 sectors, in use up to the image's end.
void RootPastTheImage(const std::string& img) {
    Patch16(img, 17, 0xFFF0);
    Patch16(img, 19, 0xFFFF);
    std::vector<unsigned char> b = ReadHostFile(img);
    for (std::size_t at = 5 * 512 + 12 * 32; at < b.size(); at += 32) b[at] = 0xE5;
    std::ofstream(img, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A diskette of a DOS 1 size with a broken BPB is still read by its media byte, so the
// BPB cases use tiny.img.
const Damage kDamages[] = {
    {"zero bytes per sector", "tiny.img", [](auto& p) { Patch16(p, 11, 0); },
     [](auto& d) { return plat::dos::Number(d.Ready()); }, 157},
    {"sectors per cluster 0", "tiny.img", [](auto& p) { Patch(p, 13, {0}); }, ListRoot, 157},
    {"root entries past the image", "label360.img", RootPastTheImage, ListRoot, 161},
    {"file chain loops", "label360.img", [](auto& p) { SetFat12(p, 11, 9); }, ReadFrag, 100},
    {"file chain leaves the disk", "label360.img", [](auto& p) { SetFat12(p, 9, 0xF00); }, ReadFrag, 158},
    {"file chain meets a free cluster", "label360.img", [](auto& p) { SetFat12(p, 11, 0); }, ReadFrag, 100},
    {"file chain meets a bad cluster", "label360.img", [](auto& p) { SetFat12(p, 11, 0xFF7); }, ReadFrag, 100},
    {"file chain ends too early", "label360.img", [](auto& p) { SetFat12(p, 11, 0xFFF); }, ReadFrag, 100},
    {"file larger than the disk", "label360.img", [](auto& p) { Patch16(p, FragSlot(p) + 30, 0x0100); }, ReadFrag, 100},
    {"file of data but no cluster", "label360.img", [](auto& p) { Patch16(p, FragSlot(p) + 26, 0); }, ReadFrag, 100},
    {"directory cluster out of range", "label360.img", [](auto& p) { Patch16(p, SubSlot(p) + 26, 0xF00); }, ListSub,
     158},
    {"subdirectory at cluster 0", "label360.img", [](auto& p) { Patch16(p, SubSlot(p) + 26, 0); }, ListSub, 100},
    {"directory cluster marked bad", "label360.img", [](auto& p) { SetFat12(p, FirstCluster(p, SubSlot(p)), 0xFF7); },
     ListSub, 100},
    {"image ends inside the root", "label360.img", [](auto& p) { fs::resize_file(p, 5 * 512 + 5 * 32); }, ListRoot,
     161},
    {"data cut off", "label360.img", [](auto& p) { fs::resize_file(p, 14 * 512); }, ReadFrag, 161},
};

TEST(FatDamage, EachDamageGivesItsDiskError) {
    for (const Damage& c : kDamages) {
        TempDir t;
        std::string img = t.Copy(c.image);
        c.apply(img);
        auto d = plat::MakeImageDrive(img);
        EXPECT_EQ(c.call(*d), c.code) << c.what;
    }
}

TEST(FatDamage, DirectoryChainThatLoopsEnds) {
    // MANY in blank160.img fills its first cluster; a chain looping back to it has no end mark.
    TempDir t;
    std::string img = t.Copy("blank160.img");
    auto d = plat::MakeImageDrive(img);
    DirEntry many;
    ASSERT_EQ(d->Lookup({}, "MANY", many), plat::dos::Result::Ok);
    std::vector<unsigned char> b = ReadHostFile(img);
    unsigned slot = SlotOf(img, 3, "MANY       ");
    unsigned first = Le16At(b, slot + 26);
    ASSERT_GE(first, 2u);
    SetFat12(img, first, first);
    std::vector<DirEntry> v;
    EXPECT_EQ(plat::MakeImageDrive(img)->List({"MANY"}, v), plat::dos::Result::ReadError);
}

// Every call the program makes, over the whole tree; the codes must be success, a
// "no such name" result, or a disk error.
void Exercise(plat::Drive& d) {
    auto ok = [](int r) { return r == 0 || r == 2 || r == 3 || r == 5 || IsDiskError(r); };
    using plat::dos::Number;
    EXPECT_TRUE(ok(Number(d.Ready())));
    plat::dos::DiskFreeInfo info;
    EXPECT_TRUE(ok(Number(d.DiskFree(info))));
    Str11 label;
    bool found = false;
    EXPECT_TRUE(ok(Number(d.GetLabel(label, found))));
    int dirs = 0;
    std::function<void(const DirPath&)> walk = [&](const DirPath& dir) {
        if (dir.size() > 6 || ++dirs > 50) return;  // a damaged tree may point back up
        std::vector<DirEntry> list;
        int r = Number(d.List(dir, list));
        EXPECT_TRUE(ok(r)) << r;
        for (const DirEntry& e : list) {
            if (e.name == "." || e.name == "..") continue;
            if (e.attr & 0x10) {
                DirPath next = dir;
                next.push_back(e.name);
                if (d.CanEnter(next)) walk(next);
            } else {
                std::string s;
                r = ReadWhole(d, dir, e.name.view(), s);
                EXPECT_TRUE(ok(r)) << r;
                EXPECT_LE(s.size(), e.size);
            }
        }
    };
    walk({});
    EXPECT_TRUE(ok(Number(d.SetLabel("FUZZED"))));
}

TEST(FatDamage, RandomByteFlipsNeverCrashOrHang) {
    TempDir t;
    std::mt19937 rng(20240601);
    for (const char* name : {"tiny.img", "label360.img", "blank160.img"}) {
        std::vector<unsigned char> orig = ReadHostFile(Fixture(name));
        // The boot sector, the FATs, the root and the first data clusters.
        std::size_t span = std::min<std::size_t>(orig.size(), std::size_t{16} * 512);
        int rounds = std::string(name) == "tiny.img" ? 1500 : 300;
        std::string img = t.File(name);
        for (int round = 0; round < rounds; ++round) {
            std::vector<unsigned char> b = orig;
            int flips = 1 + static_cast<int>(rng() % 8);
            for (int i = 0; i < flips; ++i) b[rng() % span] ^= static_cast<unsigned char>(1u << (rng() % 8));
            if (rng() % 10 == 0) b.resize(rng() % orig.size());
            {
                std::ofstream(img, std::ios::binary | std::ios::trunc)
                    .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
            }
            SCOPED_TRACE(std::string(name) + " round " + std::to_string(round));
            auto d = plat::MakeImageDrive(img);
            Exercise(*d);
            if (HasFatalFailure() || HasNonfatalFailure()) return;
        }
    }
}

}  // namespace
