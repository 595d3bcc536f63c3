// Listing a ZIP of 20,000 members into the catalog, against `unzip -Z1` on the same
// file in the same run (the ratio is the figure that counts, aim: at most 2). The
// archive is made with Info-ZIP zip from 20,000 small files at the first run and kept
// in the temporary directory for later runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "archive/archive_adapter.h"
#include "catalog/catalog_node.h"
#include "catalog/progress.h"
#include "platform/base/heap.h"
#include "platform/dos_api/dos.h"
#include "platform/dos_api/dos_dir.h"
#include "platform/terminal/headless.h"
#include "ui/mem_indicator.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMembers = 20000;
const fs::path kDir = fs::temp_directory_path() / "dexlo-zip-bench";
const fs::path kZip = kDir / "BIG.ZIP";

// The members are added in a scrambled order, as a directory listing gives them, so
// that the catalog's name order has to be made by the reader.
bool MakeZip() {
    if (fs::exists(kZip)) return true;
    fs::path work = kDir / "files";
    fs::remove_all(work);
    fs::create_directories(work);
    std::ofstream list(work / "LIST");
    for (int i = 0; i < kMembers; ++i) {
        int n = static_cast<int>((static_cast<long long>(i) * 7919) % kMembers);
        std::string name = "F" + std::to_string(100000 + n).substr(1) + ".TXT";
        std::ofstream(work / name) << "member " << n << "\n";
        list << name << "\n";
    }
    list.close();
    std::string made = (kDir / "BIG.TMP").string();
    std::string cmd = "cd '" + work.string() + "' && zip -q -X '" + made + "' -@ < LIST";
    bool ok = std::system(cmd.c_str()) == 0;
    fs::remove_all(work);
    if (ok) fs::rename(made, kZip);
    return ok && fs::exists(kZip);
}

bool Setup() {
    static bool ready = false;
    if (ready) return true;
    plat::UseHeadless();
    plat::SetHeapBudget(1LL << 40);  // the budget is not what is measured here
    if (!MakeZip()) return false;
    plat::dos::ResetDrives();
    plat::dos::MountDrive('Z', kDir.string());
    ready = !Failed(plat::dos::ChDir("Z:\\"));
    return ready;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The memory indicator after each member, as the scan shows it.
class IndicatorProgress final : public Progress {
public:
    void Step() override { ShowMemFree(kBuiltInColors); }
};

long CountMembers(const CatalogNode* volume) {
    long n = 0;
    for (const CatalogNode* a = volume->Child(); a; a = a->Next())
        for (const CatalogNode* m = a->Child(); m; m = m->Next()) ++n;
    return n;
}

void BM_ListZip(benchmark::State& state) {
    if (!Setup()) {
        state.SkipWithError("could not make the archive with zip");
        return;
    }
    IndicatorProgress progress;
    plat::dos::Dir dir;
    (void)plat::dos::OpenDir("Z:\\", dir);
    double best = 0;
    long members = 0;
    for (auto _ : state) {
        CatalogNode* volume = NewNode();
        volume->Name = "BENCH:";
        volume->Attr = kVolumeAttr;
        CatalogNode* entry = NewNode();
        entry->Name = "BIG.ZIP";
        auto t0 = std::chrono::steady_clock::now();
        arch::ReadArchiveDirectory(*arch::ArchiveKindOfExtension(".ZIP"), dir, volume, Str80(), entry, progress);
        double t = Seconds(t0);
        best = members == 0 ? t : std::min(best, t);
        state.PauseTiming();
        members = CountMembers(volume);
        DeleteSubtree(volume);
        DeleteSubtree(entry);
        state.ResumeTiming();
    }
    if (members != kMembers) state.SkipWithError("the archive did not list in full");

    const std::string unzip = "unzip -Z1 '" + kZip.string() + "' >/dev/null";
    double unzipBest = 0;
    for (int i = 0; i < 5; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        if (std::system(unzip.c_str()) != 0) state.SkipWithError("unzip -Z1 failed");
        double t = Seconds(t0);
        unzipBest = i == 0 ? t : std::min(unzipBest, t);
    }
    // Best of the runs on both sides, so that a busy machine disturbs both alike.
    state.counters["list_ms"] = best * 1e3;
    state.counters["unzip_ms"] = unzipBest * 1e3;
    state.counters["list/unzip"] = best / unzipBest;
    state.counters["members"] = static_cast<double>(members);
}
BENCHMARK(BM_ListZip)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
