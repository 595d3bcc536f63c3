// Scanning host trees into a volume, against `find` over the same tree in the same
// run (the ratio is the figure that counts), and an update that carries comments
// over from a volume of 100,000 entries.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/session.h"
#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "platform/base/heap.h"
#include "platform/dos_api/dos.h"
#include "platform/dos_api/dos_dir.h"
#include "platform/terminal/headless.h"
#include "reader/reader.h"
#include "ui/reading_progress.h"

namespace {

namespace fs = std::filesystem;

struct Tree {
    std::string root;
    // longNames: host names that are no DOS names ("Long File Name 12.text"), so that
    // every one takes an alias.
    Tree(int dirs, int filesPerDir, bool longNames = false) {
        root = (fs::temp_directory_path() / ("dexlo-bench-" + std::to_string(dirs) + "x" + std::to_string(filesPerDir) +
                                             (longNames ? "-long" : "")))
                   .string();
        if (fs::exists(root / fs::path(".done"))) return;
        fs::remove_all(root);
        for (int d = 0; d < dirs; ++d) {
            fs::path dir = fs::path(root) / ((longNames ? "Directory number " : "D") + std::to_string(d));
            fs::create_directories(dir);
            for (int f = 0; f < filesPerDir; ++f)
                std::ofstream(
                    dir / ((longNames ? "Long File Name " : "F") + std::to_string(f) + (longNames ? ".text" : ".TXT")))
                    << f;
        }
        std::ofstream(fs::path(root) / ".done");
    }
};

CatalogNode* ScanInto(ReaderState& reader, const std::string& hostRoot) {
    plat::dos::ResetDrives();
    plat::dos::MountDrive('D', hostRoot);
    plat::dos::Dir root;
    (void)plat::dos::OpenDir("D:\\", root);
    CatalogNode* volume = NewNode();
    volume->Name = "BENCH:";
    ReadingProgress report(kBuiltInColors);
    ScanTree(reader, report, root, volume, Str80());
    return volume;
}

// The scan reads its masks from the session, and updates volumes of its catalog.
void Setup(Session& session) {
    plat::UseHeadless();
    plat::SetHeapBudget(1LL << 40);
    NewCatalog(session.Catalog, "CATALOG.CAT");
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Each iteration scans the tree and runs find over it; the counters give both times
// and their ratio (the target is a ratio of at most 1.1).
void BM_ScanVsFind(benchmark::State& state, int dirs, int files, bool longNames) {
    Session session;
    Setup(session);
    Tree tree(dirs, files, longNames);
    std::string cmd = "LC_ALL=C find '" + tree.root + "' -printf '%p %s %T@\\n' > /dev/null";
    double scan = 0, find = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        CatalogNode* volume = ScanInto(session.Reader, tree.root);
        scan += Seconds(t0);
        DeleteSubtree(volume);
        auto t1 = std::chrono::steady_clock::now();
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("find failed");
        find += Seconds(t1);
        state.SetIterationTime(Seconds(t0));
    }
    double n = static_cast<double>(state.iterations());
    state.counters["scan_ms"] = 1000 * scan / n;
    state.counters["find_ms"] = 1000 * find / n;
    state.counters["ratio"] = find > 0 ? scan / find : 0;
}

// 200,000 files in 2,000 directories, with DOS names and with long ones; one directory
// of 50,000 files.
BENCHMARK_CAPTURE(BM_ScanVsFind, tree_2000x100, 2000, 100, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanVsFind, tree_2000x100_long, 2000, 100, true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanVsFind, dir_1x50000, 1, 50000, false)->UseManualTime()->Unit(benchmark::kMillisecond);

// Update of a volume of 100,000 entries, every entry with a comment to carry over.
void BM_UpdateVolume(benchmark::State& state) {
    Session session;
    Setup(session);
    Tree tree(1000, 100);
    for (auto _ : state) {
        state.PauseTiming();
        CatalogNode* old = ScanInto(session.Reader, tree.root);
        PrefixPaths(old);
        for (CatalogNode* d = old->Child(); d; d = d->Next())
            for (CatalogNode* e = d->Child(); e; e = e->Next()) SetComment(e, "note");
        InsertChild(old, session.Catalog.Root);
        CatalogNode* fresh = ScanInto(session.Reader, tree.root);
        state.ResumeTiming();
        UpdateVolume(session.Reader, fresh);
        state.PauseTiming();
        DeleteSubtree(fresh);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UpdateVolume)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
