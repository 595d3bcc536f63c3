// Helpers shared by the image tests: fixture copies in a temporary directory, byte
// patches, running mtools, reading a whole file through a drive, comparing a drive
// with what mdir and mtype show.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos_api/drive.h"

namespace fat_test {

namespace fs = std::filesystem;

inline std::string Fixture(const std::string& name) {
    return std::string(DEXLO_SOURCE_DIR) + "/platform/media/fixtures/" + name;
}

class TempDir {
public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "dexlo-fat-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) path_ = buf.data();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

    // A writable copy of a fixture image.
    std::string Copy(const std::string& fixture, const std::string& as = "") const {
        std::string to = File(as.empty() ? fixture : as);
        fs::copy_file(Fixture(fixture), to, fs::copy_options::overwrite_existing);
        fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write);
        return to;
    }

private:
    std::string path_;
};

inline std::vector<unsigned char> ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

inline void Patch(const std::string& path, std::uint64_t offset, const std::vector<unsigned char>& bytes) {
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    ASSERT_TRUE(f.good()) << path;
    f.seekp(static_cast<std::streamoff>(offset));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(f.good());
}

inline void Patch16(const std::string& path, std::uint64_t offset, unsigned v) {
    Patch(path, offset, {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>(v >> 8)});
}

// A little-endian word of a byte buffer.
inline unsigned Le16At(const std::vector<unsigned char>& b, std::size_t at) {
    return unsigned{b[at]} | unsigned{b[at + 1]} << 8;
}

// Sets a FAT12 entry in the first FAT of an image with one reserved sector of 512 bytes.
inline void SetFat12(const std::string& path, unsigned cluster, unsigned value) {
    std::vector<unsigned char> img = ReadHostFile(path);
    std::size_t at = 512 + cluster + cluster / 2;
    unsigned pair = Le16At(img, at);
    pair = (cluster & 1) ? ((pair & 0x000F) | (value << 4)) : ((pair & 0xF000) | (value & 0xFFF));
    Patch16(path, at, pair & 0xFFFF);
}

inline bool HaveTool(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command and gives its standard output.
inline std::string Shell(const std::string& cmd) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(("MTOOLS_SKIP_CHECK=1 " + cmd).c_str(), "r"), pclose);
    if (!p) return out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p.get())) > 0) out.append(buf, n);
    return out;
}

inline int ReadWhole(plat::Drive& d, const plat::DirPath& dir, std::string_view name, std::string& out) {
    out.clear();
    std::unique_ptr<plat::FileHandle> h;
    if (plat::dos::Result r = d.Open(dir, name, plat::dos::FileMode::Read, h); Failed(r)) return plat::dos::Number(r);
    char buf[700];  // not a divisor of the cluster size, so reads cross clusters
    for (;;) {
        std::uint32_t got = 0;
        if (plat::dos::Result r = h->Read(buf, sizeof buf, got); Failed(r)) return plat::dos::Number(r);
        if (got == 0) break;
        out.append(buf, got);
    }
    return plat::dos::Number(h->Close());
}

// The codes a damaged or unreadable disk may give.
inline bool IsDiskError(int code) { return code == 100 || (code >= 150 && code <= 162); }

inline void WriteHostFile(const std::string& path, const std::vector<unsigned char>& b) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// One directory entry as mdir -a lists it: name, size (-1 for <DIR>), date and time
// to the minute.
struct MdirLine {
    std::string name;
    long long size;
    int y, mo, d, h, mi;
    bool operator==(const MdirLine&) const = default;
};

// What mdir -a shows of a directory; image is an mtools image ("disk.img", or
// "disk.img@@OFFSET" for a partition).
struct MdirListing {
    std::vector<MdirLine> entries;
    std::string label;  // "" when the volume has none
    long long bytesFree = -1;
};

inline MdirListing Mdir(const std::string& image, const std::string& path) {
    MdirListing out;
    std::istringstream in(Shell("mdir -a -i '" + image + "' '::" + path + "'"));
    auto trim = [](std::string s) { return s.erase(s.find_last_not_of(' ') + 1); };
    for (std::string l; std::getline(in, l);) {
        const std::string is = " Volume in drive : is ";
        if (l.rfind(is, 0) == 0) out.label = trim(l.substr(is.size()));
        if (std::size_t at = l.find(" bytes free"); at != std::string::npos) {
            std::string digits;
            for (char c : l.substr(0, at))
                if (c >= '0' && c <= '9') digits += c;
            out.bytesFree = std::stoll(digits);
        }
        // Entry lines: "NAME     EXT  size-or-<DIR> YYYY-MM-DD  H:MM [long name]".
        if (l.size() < 13 || l[0] == ' ' || l[8] != ' ') continue;
        std::istringstream rest(l.substr(12));
        std::string size, date, time;
        MdirLine e{};
        char dash1 = 0, dash2 = 0, colon = 0;
        if (!(rest >> size >> date >> time)) continue;
        std::istringstream ds(date), ts(time);
        if (!(ds >> e.y >> dash1 >> e.mo >> dash2 >> e.d) || dash1 != '-' || dash2 != '-') continue;
        if (!(ts >> e.h >> colon >> e.mi) || colon != ':') continue;
        e.name = trim(l.substr(0, 8));
        std::string ext = trim(l.substr(9, 3));
        if (!ext.empty()) e.name += "." + ext;
        e.size = size == "<DIR>" ? -1 : std::stoll(size);
        out.entries.push_back(e);
    }
    return out;
}

inline MdirLine AsMdir(const plat::DirEntry& e) {
    return {e.name.str(),         (e.attr & 0x10) ? -1 : static_cast<long long>(e.size),
            1980 + (e.date >> 9), (e.date >> 5) & 15,
            e.date & 31,          e.time >> 11,
            (e.time >> 5) & 63};
}

// Walks every directory of a drive, comparing each listing with mdir's and each
// file's bytes with mtype's; then the label and the free space.
inline void CompareWithMtools(plat::Drive& d, const std::string& image) {
    std::function<void(const plat::DirPath&, const std::string&)> walk = [&](const plat::DirPath& dir,
                                                                             const std::string& path) {
        std::vector<plat::DirEntry> got;
        ASSERT_EQ(d.List(dir, got), plat::dos::Result::Ok) << path;
        std::vector<MdirLine> ours;
        for (const plat::DirEntry& e : got) ours.push_back(AsMdir(e));
        EXPECT_EQ(ours, Mdir(image, path.empty() ? "/" : path).entries) << image << " " << path;
        for (const plat::DirEntry& e : got) {
            std::string sub = path + "/" + e.name.str();
            if (e.name == "." || e.name == "..") continue;
            if (e.attr & 0x10) {
                plat::DirPath next = dir;
                next.push_back(e.name);
                walk(next, sub);
            } else {
                std::string bytes;
                ASSERT_EQ(ReadWhole(d, dir, e.name.view(), bytes), 0) << sub;
                EXPECT_EQ(bytes, Shell("mtype -i '" + image + "' '::" + sub + "'")) << sub;
            }
        }
    };
    walk({}, "");
    MdirListing root = Mdir(image, "/");
    Str11 label;
    bool found = false;
    ASSERT_EQ(d.GetLabel(label, found), plat::dos::Result::Ok);
    std::string ours = found ? label.str() : "";
    EXPECT_EQ(ours.erase(ours.find_last_not_of(' ') + 1), root.label) << image;
    plat::dos::DiskFreeInfo info;
    ASSERT_EQ(d.DiskFree(info), plat::dos::Result::Ok);
    EXPECT_EQ(static_cast<long long>(info.freeClusters * info.sectorsPerCluster * info.bytesPerSector), root.bytesFree)
        << image;
}

}  // namespace fat_test
