// Directory search over host directories against find(1) on the same trees: a flat
// directory of 50,000 files, and 100,000 files in 1,000 directories walked as the
// directory scan walks them (change into each directory, search it, change back).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dos.h"
#include "platform/dos_file.h"

namespace {

namespace dos = plat::dos;

struct Trees {
    std::string root, flat, deep;
    Trees() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dexlo-bench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        flat = root + "/flat";
        deep = root + "/deep";
        mkdir(flat.c_str(), 0755);
        mkdir(deep.c_str(), 0755);
        // Names that all need aliases, sharing one stem: the worst case for numbering.
        for (int i = 0; i < 50000; ++i) Touch(flat + "/Long file name " + std::to_string(i) + ".text", i % 7);
        for (int d = 0; d < 1000; ++d) {
            std::string dir = deep + "/directory " + std::to_string(d);
            mkdir(dir.c_str(), 0755);
            for (int i = 0; i < 100; ++i) Touch(dir + "/f" + std::to_string(i) + ".dat", i);
        }
    }
    ~Trees() { std::filesystem::remove_all(root); }
    static void Touch(const std::string& path, int size) {
        int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0) {
            if (size > 0 && ftruncate(fd, size) != 0) {
            }
            close(fd);
        }
    }
};

Trees& GetTrees() {
    static Trees t;
    return t;
}

std::size_t SearchCurrent() {
    dos::SearchRec rec;
    std::size_t n = 0;
    for (plat::dos::Result r = dos::FindFirst("*.*", 0x12, rec); r == plat::dos::Result::Ok; r = dos::FindNext(rec))
        n += rec.Size + 1;
    return n;
}

void Walk(std::size_t& n) {
    dos::SearchRec rec;
    std::vector<std::string> dirs;
    for (plat::dos::Result r = dos::FindFirst("*.*", 0x12, rec); r == plat::dos::Result::Ok; r = dos::FindNext(rec)) {
        n += rec.Size + 1;
        if ((rec.Attr & 0x10) && rec.Name[0] != '.') dirs.push_back(rec.Name.str());
    }
    for (const std::string& d : dirs) {
        if (Failed(dos::ChDir(d))) {
            continue;
        }
        Walk(n);
        (void)dos::ChDir("..");
    }
}

void RunFind(benchmark::State& state, const std::string& dir) {
    std::string cmd = "find '" + dir + "' -printf '%s %T@ %f\\n' > /dev/null";
    for (auto _ : state) benchmark::DoNotOptimize(std::system(cmd.c_str()));
}

void BM_FlatSearch(benchmark::State& state) {
    dos::MountDrive('D', GetTrees().flat);
    (void)dos::ChDir("D:\\");
    for (auto _ : state) benchmark::DoNotOptimize(SearchCurrent());
}
BENCHMARK(BM_FlatSearch)->Unit(benchmark::kMillisecond);

void BM_FlatFind(benchmark::State& state) { RunFind(state, GetTrees().flat); }
BENCHMARK(BM_FlatFind)->Unit(benchmark::kMillisecond);

void BM_TreeWalk(benchmark::State& state) {
    dos::MountDrive('D', GetTrees().deep);
    (void)dos::ChDir("D:\\");
    for (auto _ : state) {
        std::size_t n = 0;
        Walk(n);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_TreeWalk)->Unit(benchmark::kMillisecond);

void BM_TreeFind(benchmark::State& state) { RunFind(state, GetTrees().deep); }
BENCHMARK(BM_TreeFind)->Unit(benchmark::kMillisecond);

// Opening files one by one in the large directory (as the archive readers do): each
// lookup must not cost a new read of the directory.
void BM_FlatOpen1000(benchmark::State& state) {
    dos::MountDrive('D', GetTrees().flat);
    (void)dos::ChDir("D:\\");
    bool failed = false;
    for (auto _ : state) {
        for (int i = 1; i <= 1000; ++i) {
            dos::DosFile f;
            std::string num = "~" + std::to_string(i);
            if (Failed(f.Open(std::string("LONGFI").substr(0, 8 - num.size()) + num + ".TEX"))) failed = true;
            (void)f.Close();
        }
    }
    if (failed) state.SkipWithError("open failed");
}
BENCHMARK(BM_FlatOpen1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
