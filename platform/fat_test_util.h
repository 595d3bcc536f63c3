// Helpers shared by the FAT image tests: fixture copies in a temporary directory,
// byte patches, running mtools, reading a whole file through a drive.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/drive.h"

namespace fat_test {

namespace fs = std::filesystem;

inline std::string Fixture(const std::string& name) {
    return std::string(DEXLO_SOURCE_DIR) + "/platform/fixtures/" + name;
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

// Sets a FAT12 entry in the first FAT of an image with one reserved sector of 512 bytes.
inline void SetFat12(const std::string& path, unsigned cluster, unsigned value) {
    std::vector<unsigned char> img = ReadHostFile(path);
    std::size_t at = 512 + cluster + cluster / 2;
    unsigned pair = img[at] | img[at + 1] << 8;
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
    if (int r = d.Open(dir, name, plat::dos::FileMode::Read, h)) return r;
    char buf[700];  // not a divisor of the cluster size, so reads cross clusters
    for (;;) {
        std::uint32_t got = 0;
        if (int r = h->Read(buf, sizeof buf, got)) return r;
        if (got == 0) break;
        out.append(buf, got);
    }
    return h->Close();
}

// The codes a damaged or unreadable disk may give.
inline bool IsDiskError(int code) { return code == 100 || (code >= 150 && code <= 162); }

}  // namespace fat_test
