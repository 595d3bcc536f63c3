// Listing an archive of 20,000 members of each new kind but GZ, against the kind's own
// tool (or, where Debian has none, an independent lister) listing the same file in the
// same run: arj l, lsar -l (ZOO), bsdtar -tf (RAR 4 and 5, CAB, TAR, TGZ), 7z l. The
// ratio is the figure that counts, aim: at most 1. The member files and archives are
// made at the first run in a temporary directory and kept for later runs; ZOO and RAR
// by the fixture writer archive/fixtures/kinds/write_zoo_rar.py.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "archive/arj_lister.h"
#include "archive/libarchive_lister.h"
#include "archive/lister.h"
#include "archive/zoo_lister.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMembers = 20000;
const fs::path kDir = fs::temp_directory_path() / "dexlo-kinds-bench";
const fs::path kWriter = fs::path(__FILE__).parent_path().parent_path() / "archive/fixtures/kinds/write_zoo_rar.py";

enum class Kind { Arj, Zoo, Rar4, Rar5, SevenZip, Cab, Tar, Tgz };

struct KindSetup {
    const char* file;
    const char* make;  // run in the directory of the member files; OUT is the archive
    const char* tool;  // lists FILE
    arch::ListResult (*lister)(arch::ByteSource&, arch::MemberSink&);
};

KindSetup SetupOf(Kind k) {
    const auto libarchive = arch::ListWithLibarchive;
    switch (k) {
        case Kind::Arj: return {"BIG.ARJ", "arj a -y OUT !LIST", "arj l FILE", arch::ListArj};
        case Kind::Zoo: return {"BIG.ZOO", "python3 WRITER zoo OUT --many N", "lsar -l FILE", arch::ListZoo};
        case Kind::Rar4: return {"BIG4.RAR", "python3 WRITER rar4 OUT --many N", "bsdtar -tf FILE", libarchive};
        case Kind::Rar5: return {"BIG5.RAR", "python3 WRITER rar5 OUT --many N", "bsdtar -tf FILE", libarchive};
        case Kind::SevenZip: return {"BIG.7Z", "7z a -bd OUT @LIST", "7z l FILE", libarchive};
        case Kind::Cab: return {"BIG.CAB", "gcab -c OUT $(cat LIST)", "bsdtar -tf FILE", libarchive};
        case Kind::Tar: return {"BIG.TAR", "tar -cf OUT -T LIST", "bsdtar -tf FILE", libarchive};
        case Kind::Tgz: return {"BIG.TGZ", "tar -czf OUT -T LIST", "bsdtar -tf FILE", libarchive};
    }
    return {};
}

std::string Replace(std::string s, const std::string& what, const std::string& with) {
    for (std::size_t at; (at = s.find(what)) != std::string::npos;) s.replace(at, what.size(), with);
    return s;
}

// The member files: small, named in a scrambled order as a directory listing gives
// them, listed in LIST for the tools that take a list.
bool MakeMemberFiles(const fs::path& files) {
    if (fs::exists(files / "LIST")) return true;
    fs::create_directories(files);
    std::ofstream list(files / "LIST.TMP");
    for (int i = 0; i < kMembers; ++i) {
        const int n = static_cast<int>((static_cast<long long>(i) * 7919) % kMembers);
        const std::string name = "F" + std::to_string(100000 + n).substr(1) + ".TXT";
        std::ofstream(files / name) << "member " << n << "\n";
        list << name << "\n";
    }
    list.close();
    fs::rename(files / "LIST.TMP", files / "LIST");
    return true;
}

bool MakeArchive(const KindSetup& s) {
    const fs::path made = kDir / s.file;
    if (fs::exists(made)) return true;
    const fs::path files = kDir / "files";
    if (!MakeMemberFiles(files)) return false;
    const std::string tmp = (kDir / "MAKING.TMP").string();
    fs::remove(tmp);
    std::string cmd = Replace(Replace(s.make, "OUT", "'" + tmp + "'"), "WRITER", "'" + kWriter.string() + "'");
    cmd = Replace(cmd, "--many N", "--many " + std::to_string(kMembers));
    cmd = "cd '" + files.string() + "' && " + cmd + " > /dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0 || !fs::exists(tmp)) return false;
    fs::rename(tmp, made);
    return true;
}

// The archive read with pread, as the DOS file layer reads a host file.
class HostFileSource final : public arch::ByteSource {
public:
    explicit HostFileSource(const fs::path& path) : fd_(open(path.c_str(), O_RDONLY)) {
        if (fd_ >= 0) size_ = static_cast<std::uint64_t>(lseek(fd_, 0, SEEK_END));
    }
    ~HostFileSource() override {
        if (fd_ >= 0) close(fd_);
    }
    HostFileSource(const HostFileSource&) = delete;
    HostFileSource& operator=(const HostFileSource&) = delete;
    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t pos, std::span<std::uint8_t> buf, std::size_t& got) override {
        got = 0;
        while (got < buf.size()) {
            const ssize_t n = pread(fd_, buf.data() + got, buf.size() - got, static_cast<off_t>(pos + got));
            if (n < 0) return false;
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int fd_;
    std::uint64_t size_ = 0;
};

class CountingSink final : public arch::MemberSink {
public:
    bool Add(const arch::Member& m) override {
        bytes += m.name.size();
        ++count;
        return true;
    }
    long count = 0;
    std::size_t bytes = 0;
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_ListKind(benchmark::State& state, Kind kind) {
    const KindSetup s = SetupOf(kind);
    fs::create_directories(kDir);
    if (!MakeArchive(s)) {
        state.SkipWithError("could not make the archive with its tool");
        return;
    }
    const fs::path path = kDir / s.file;
    double best = 0;
    long members = 0;
    bool first = true;
    for (auto _ : state) {
        HostFileSource source(path);
        CountingSink sink;
        const auto t0 = std::chrono::steady_clock::now();
        const arch::ListResult r = s.lister(source, sink);
        const double t = Seconds(t0);
        best = first ? t : std::min(best, t);
        first = false;
        members = r == arch::ListResult::Complete ? sink.count : -1;
    }
    if (members != kMembers) state.SkipWithError("the archive did not list in full");

    const std::string tool = Replace(s.tool, "FILE", "'" + path.string() + "'") + " > /dev/null 2>&1";
    double toolBest = 0;
    for (int i = 0; i < 5; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        if (std::system(tool.c_str()) != 0) state.SkipWithError("the tool failed to list the archive");
        const double t = Seconds(t0);
        toolBest = i == 0 ? t : std::min(toolBest, t);
    }
    // Best of the runs on both sides, so that a busy machine disturbs both alike.
    state.counters["list_ms"] = best * 1e3;
    state.counters["tool_ms"] = toolBest * 1e3;
    state.counters["list/tool"] = best / toolBest;
    state.counters["members"] = static_cast<double>(members);
}

BENCHMARK_CAPTURE(BM_ListKind, arj_vs_arj_l, Kind::Arj)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK_CAPTURE(BM_ListKind, zoo_vs_lsar_l, Kind::Zoo)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK_CAPTURE(BM_ListKind, rar4_vs_bsdtar_tf, Kind::Rar4)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK_CAPTURE(BM_ListKind, rar5_vs_bsdtar_tf, Kind::Rar5)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK_CAPTURE(BM_ListKind, 7z_vs_7z_l, Kind::SevenZip)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK_CAPTURE(BM_ListKind, cab_vs_bsdtar_tf, Kind::Cab)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK_CAPTURE(BM_ListKind, tar_vs_bsdtar_tf, Kind::Tar)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK_CAPTURE(BM_ListKind, tgz_vs_bsdtar_tf, Kind::Tgz)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
