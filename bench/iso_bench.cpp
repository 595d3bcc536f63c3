// Reading a CD-ROM image of the shareware-disc kind into the catalog through the scan
// (10,000 files in 100 directories, 500 of them ZIPs, 650 MB), against `isoinfo -l`
// of the disc plus `zipinfo` of each ZIP in the same run: the ratio is the figure
// that counts (aim: below 1, Dexlo faster than the pipeline). The disc is made with
// genisoimage at the first run and kept in the temporary directory, with the tree it
// was made from (sparse files), for later runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/session.h"
#include "catalog/catalog_node.h"
#include "platform/base/heap.h"
#include "platform/dos_api/dos.h"
#include "platform/dos_api/dos_dir.h"
#include "platform/terminal/headless.h"
#include "reader/reader.h"
#include "ui/reading_progress.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDirs = 100, kFilesPerDir = 100, kZipEvery = 20;    // 500 ZIPs
constexpr std::uintmax_t kFileBytes = std::uintmax_t{68} * 1024;  // 9,500 of them: 650 MB
const fs::path kDir = fs::temp_directory_path() / "dexlo-iso-bench";
const fs::path kTree = kDir / "tree";
const fs::path kIso = kDir / "DISC.ISO";
const fs::path kZipList = kDir / "zips.txt";

bool Run(const std::string& cmd) { return std::system(cmd.c_str()) == 0; }

// Five ZIPs of 10 to 160 members, copied under the names of the tree.
bool MakeZips(std::vector<fs::path>& zips) {
    fs::path work = kDir / "members";
    fs::create_directories(work);
    for (int m = 0; m < 160; ++m) std::ofstream(work / ("M" + std::to_string(m) + ".TXT")) << "member " << m << "\n";
    for (int z = 0, members = 10; z < 5; ++z, members *= 2) {
        fs::path zip = kDir / ("Z" + std::to_string(z) + ".ZIP");
        std::string names;
        for (int m = 0; m < members; ++m) names += " M" + std::to_string(m) + ".TXT";
        if (!Run("cd '" + work.string() + "' && zip -q -X '" + zip.string() + "'" + names)) return false;
        zips.push_back(zip);
    }
    fs::remove_all(work);
    return true;
}

bool MakeDisc() {
    if (fs::exists(kIso)) return true;
    fs::remove_all(kDir);
    fs::create_directories(kTree);
    std::vector<fs::path> zips;
    if (!MakeZips(zips)) return false;
    std::ofstream list(kZipList);
    for (int d = 0; d < kDirs; ++d) {
        fs::path dir = kTree / ("DIR" + std::to_string(d));
        fs::create_directories(dir);
        for (int f = 0; f < kFilesPerDir; ++f) {
            if (f % kZipEvery == 0) {
                fs::path to = dir / ("ARC" + std::to_string(f) + ".ZIP");
                fs::copy_file(zips[static_cast<std::size_t>((d + f) % 5)], to);
                list << to.string() << "\n";
            } else {
                fs::path to = dir / ("FILE" + std::to_string(f) + ".DAT");
                std::ofstream(to).close();
                fs::resize_file(to, kFileBytes);  // sparse on the host, whole on the disc
            }
        }
    }
    list.close();
    std::string tmp = (kDir / "DISC.TMP").string();
    if (!Run("genisoimage -quiet -iso-level 1 -V BENCHDISC -o '" + tmp + "' '" + kTree.string() + "'")) return false;
    fs::rename(tmp, kIso);
    return true;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Counts what the scan put under a volume: entries and archive members.
std::size_t CountEntries(CatalogNode* volume) {
    std::size_t n = 0;
    for (CatalogNode* d = volume->Child(); d; d = d->Next())
        for (CatalogNode* e = d->Child(); e; e = e->Next()) ++n;
    return n;
}

void BM_IsoDiscVsIsoinfoAndZipinfo(benchmark::State& state) {
    if (!MakeDisc()) {
        state.SkipWithError("genisoimage or zip not available");
        return;
    }
    plat::UseHeadless();
    plat::SetHeapBudget(1LL << 40);
    Session session;  // the built-in settings: Archive-read on
    NewCatalog(session.Catalog, "CATALOG.CAT");
    ReadingProgress report(kBuiltInColors);
    std::string pipeline = "isoinfo -l -i '" + kIso.string() + "' > /dev/null && xargs -n 1 zipinfo < '" +
                           kZipList.string() + "' > /dev/null";
    double scan = 0, tools = 0;
    std::size_t entries = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        plat::dos::ResetDrives();
        plat::dos::MountDrive('R', kIso.string());
        plat::dos::Dir root;
        (void)plat::dos::OpenDir("R:\\", root);
        CatalogNode* volume = NewNode();
        volume->Name = "BENCHDISC:";
        ScanTree(session.Reader, report, root, volume, Str80());
        scan += Seconds(t0);
        entries = CountEntries(volume);
        DeleteSubtree(volume);
        auto t1 = std::chrono::steady_clock::now();
        if (!Run(pipeline)) state.SkipWithError("isoinfo or zipinfo failed");
        tools += Seconds(t1);
        state.SetIterationTime(Seconds(t0));
    }
    double n = static_cast<double>(state.iterations());
    state.counters["scan_ms"] = 1000 * scan / n;
    state.counters["tools_ms"] = 1000 * tools / n;
    state.counters["ratio"] = tools > 0 ? scan / tools : 0;
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_IsoDiscVsIsoinfoAndZipinfo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
