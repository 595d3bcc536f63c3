// Writing and reading a catalog file of 1,000,000 entries (1,000 volumes of 10
// directories of 100 entries, every tenth entry with a comment), against `wc -l` and
// `cp` of the same file, and the resident memory a loaded node costs. The timed
// benchmarks at two sizes show that both directions are linear.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "app/app_state.h"
#include "catalog/catalog_file.h"
#include "catalog/catalog_node.h"
#include "catalog/catalog_stream.h"
#include "platform/dos.h"
#include "platform/dos_file.h"
#include "platform/headless.h"
#include "platform/heap.h"
#include "settings/defaults.h"

namespace {

std::string hostDir;

void Init() {
    if (!hostDir.empty()) return;
    char pattern[] = "/tmp/dexlo-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    hostDir = pattern;
    plat::dos::MountDrive('T', hostDir);
    plat::UseHeadless();
    Defaults = BuiltInDefaults();
    plat::SetHeapBudget(1LL << 40);  // the budget is not what is measured here
}

CatalogNode* Append(CatalogNode* parent, CatalogNode*& last, std::string_view name) {
    CatalogNode* n = NewNode();
    n->Name = name;
    n->SetParent(parent);
    if (last != nullptr)
        last->SetNext(n);
    else
        parent->SetChild(n);
    last = n;
    return n;
}

// volumes x 10 directories x 100 entries, every tenth entry with a comment.
void BuildCatalog(int volumes) {
    NewCatalog();
    CatalogNode* lastVol = nullptr;
    for (int v = 0; v < volumes; ++v) {
        std::string label = "DISK" + std::to_string(v) + ":";
        CatalogNode* vol = Append(App.CatalogRoot, lastVol, label);
        vol->Attr = kVolumeAttr;
        vol->Size = 1213952;
        CatalogNode* lastDir = nullptr;
        for (int d = 0; d < 10; ++d) {
            CatalogNode* dir = Append(vol, lastDir, "");
            SetComment(dir, label + "\\DIR" + std::to_string(d));
            CatalogNode* lastEntry = nullptr;
            for (int e = 0; e < 100; ++e) {
                CatalogNode* n = Append(dir, lastEntry, "FILE" + std::to_string(e) + ".TXT");
                n->Attr = 0x20;
                n->Size = 1000.0 * e + d;
                n->Date = 4753;
                if (e % 10 == 0) SetComment(n, "a comment on an entry of the catalog");
            }
        }
    }
}

bool WriteFile(const char* name) {
    plat::dos::TextFile f;
    if (f.Create(name) != 0) return false;
    SetCatalogFile(&f);
    CatalogIoError = false;
    WriteLevel(App.CatalogRoot);
    SetCatalogFile(nullptr);
    return !CatalogIoError && f.Close() == 0;
}

bool ReadFile(const char* name) {
    NewCatalog();
    plat::dos::TextFile f;
    if (f.Open(name) != 0) return false;
    SetCatalogFile(&f);
    CatalogIoError = false;
    ReadLevel(App.CatalogRoot);
    SetCatalogFile(nullptr);
    f.Close();
    return !CatalogIoError && !App.LowMem;
}

void BM_WriteCatalog(benchmark::State& state) {
    Init();
    BuildCatalog(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!WriteFile("T:\\BENCH.CAT")) state.SkipWithError("write failed");
    state.SetComplexityN(state.range(0) * 1000);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 1000);
}
BENCHMARK(BM_WriteCatalog)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_ReadCatalog(benchmark::State& state) {
    Init();
    BuildCatalog(static_cast<int>(state.range(0)));
    if (!WriteFile("T:\\BENCH.CAT")) state.SkipWithError("write failed");
    for (auto _ : state)
        if (!ReadFile("T:\\BENCH.CAT")) state.SkipWithError("read failed");
    state.SetComplexityN(state.range(0) * 1000);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 1000);
}
BENCHMARK(BM_ReadCatalog)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

double Seconds(const std::function<void()>& work) {
    auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The best of a few runs, so that a busy machine disturbs both sides of a ratio alike.
constexpr int kRuns = 3;
double BestSeconds(const std::function<void()>& work) {
    double best = Seconds(work);
    for (int i = 1; i < kRuns; ++i) best = std::min(best, Seconds(work));
    return best;
}

void DropCatalog() {
    DeleteSubtree(App.CatalogRoot);
    App.CatalogRoot = nullptr;
}

// Heap bytes in use, with the allocator's own overhead per block.
long HeapInUse() { return static_cast<long>(mallinfo2().uordblks); }

// The ratios the catalog file is held to, measured in this run on one file (each time
// the best of kRuns).
void ReportRatios() {
    Init();
    BuildCatalog(1000);
    const std::string file = hostDir + "/BENCH.CAT";
    double write = BestSeconds([] { WriteFile("T:\\BENCH.CAT"); });
    double cp = BestSeconds([&] { std::system(("cp " + file + " " + file + ".copy").c_str()); });
    DropCatalog();
    double read = 0;
    long heapBefore = 0, heapAfter = 0;
    for (int i = 0; i < kRuns; ++i) {
        if (App.CatalogRoot != nullptr) DropCatalog();
        heapBefore = HeapInUse();
        double t = Seconds([] { ReadFile("T:\\BENCH.CAT"); });
        heapAfter = HeapInUse();
        read = i == 0 ? t : std::min(read, t);
    }
    double wc = BestSeconds([&] { std::system(("wc -l " + file + " >/dev/null").c_str()); });

    long nodes = 0, comments = 0;
    for (CatalogNode* v = App.CatalogRoot->Child(); v; v = v->Next(), ++nodes)
        for (CatalogNode* d = v->Child(); d; d = d->Next(), ++nodes) {
            comments += d->HasComment();
            for (CatalogNode* e = d->Child(); e; e = e->Next(), ++nodes) comments += e->HasComment();
        }
    // A comment block as the allocator holds it: its usable size and the chunk header.
    auto* probe = new Str80;
    long perComment = static_cast<long>(malloc_usable_size(probe) + sizeof(std::size_t));
    delete probe;
    double perNode =
        static_cast<double>(heapAfter - heapBefore - comments * perComment) / static_cast<double>(nodes);
    std::printf("\ncatalog of %ld nodes, %ld comments, %ju bytes\n", nodes, comments,
                static_cast<std::uintmax_t>(std::filesystem::file_size(file)));
    std::printf("write %.3f s, cp %.3f s: write / cp = %.1f\n", write, cp, write / cp);
    std::printf("read  %.3f s, wc -l %.3f s: read / wc -l = %.1f (aim: at most 10)\n", read, wc, read / wc);
    std::printf("heap per node beyond the comment blocks (%ld bytes each): %.1f bytes (aim: at most 64)\n",
                perComment, perNode);
    std::filesystem::remove_all(hostDir);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ReportRatios();
    return 0;
}
