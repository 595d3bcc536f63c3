// Writing and reading the catalog file through the Read and Write commands' own path
// (a DOS file, the safe replace, the memory budget), against `cp` and `wc -l` of the
// same file, and the resident memory a loaded entry costs. Catalogs of volumes x 10
// directories x 100 entries, every tenth entry with a comment: 1,011,000 and
// 10,110,000 nodes. The timed benchmarks at two sizes show that both directions are
// linear; the report after them gives the ratios, each time the best of a few runs.
//
// The files are put in memory (/dev/shm) when the machine has it, so that both sides
// of a ratio do the same work: on a disk the safe replace also waits for the data to
// reach the device, which `cp` does not.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "catalog/catalog_node.h"
#include "catalog/catalog_reader.h"
#include "catalog/catalog_state.h"
#include "catalog/catalog_writer.h"
#include "catalog/dos_file_stream.h"
#include "platform/base/heap.h"
#include "platform/dos_api/dos.h"
#include "platform/dos_api/dos_file.h"
#include "platform/terminal/headless.h"

namespace {

constexpr const char* kFile = "T:\\BENCH.CAT";
std::string hostDir;
// The catalog every step works on.
CatalogState catalog;

void Init() {
    if (!hostDir.empty()) return;
    char shm[] = "/dev/shm/dexlo-bench-XXXXXX";
    char tmp[] = "/tmp/dexlo-bench-XXXXXX";
    const char* dir = mkdtemp(shm);
    if (dir == nullptr) dir = mkdtemp(tmp);
    if (dir == nullptr) std::abort();
    hostDir = dir;
    plat::dos::MountDrive('T', hostDir);
    plat::UseHeadless();
    plat::SetHeapBudget(1LL << 40);  // the budget is not what is measured here
}

void DropCatalog() {
    DeleteSubtree(catalog.Root);
    catalog.Root = nullptr;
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
    NewCatalog(catalog, "CATALOG.CAT");
    CatalogNode* lastVol = nullptr;
    for (int v = 0; v < volumes; ++v) {
        std::string label = "DISK" + std::to_string(v) + ":";
        CatalogNode* vol = Append(catalog.Root, lastVol, label);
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

bool WriteFile() {
    plat::dos::DosFile f;
    if (Failed(f.Create(kFile))) return false;
    DosFileSink sink(f);
    return !Failed(WriteCatalogText(catalog.Root, sink, NoProgress()).code) && !Failed(f.Close());
}

// Reads the catalog file of that DOS name into the tree; whether it read whole.
bool ReadFile(const std::string& name = kFile) {
    NewCatalog(catalog, "CATALOG.CAT");
    plat::dos::DosFile f;
    if (Failed(f.Open(name))) return false;
    DosFileSource source(f);
    ReadResult r = ReadCatalogText(source, catalog.Root, NoProgress());
    (void)f.Close();
    return r.whole;
}

void BM_WriteCatalog(benchmark::State& state) {
    Init();
    BuildCatalog(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!WriteFile()) state.SkipWithError("write failed");
    DropCatalog();
    state.SetComplexityN(state.range(0) * 1000);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 1000);
}
BENCHMARK(BM_WriteCatalog)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_ReadCatalog(benchmark::State& state) {
    Init();
    BuildCatalog(static_cast<int>(state.range(0)));
    if (!WriteFile()) state.SkipWithError("write failed");
    for (auto _ : state)
        if (!ReadFile()) state.SkipWithError("read failed");
    DropCatalog();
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

// Resident bytes of the process, with what the allocator holds free given back first.
long ResidentBytes() {
    malloc_trim(0);
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

long CountNodes(const CatalogNode* parent) {
    long n = 0;
    for (const CatalogNode* c = parent->Child(); c != nullptr; c = c->Next()) n += 1 + CountNodes(c);
    return n;
}

// The ratios the catalog file is held to, measured in this run on one file.
void Report(int volumes) {
    const std::string file = hostDir + "/BENCH.CAT";
    BuildCatalog(volumes);
    const long nodes = CountNodes(catalog.Root);
    bool ok = true;
    double write = BestSeconds([&] { ok = WriteFile() && ok; });
    double cp = BestSeconds([&] { ok = std::system(("cp " + file + " " + file + ".copy").c_str()) == 0 && ok; });
    std::filesystem::remove(file + ".copy");
    DropCatalog();
    double read = 0;
    long memory = 0;
    for (int i = 0; i < kRuns; ++i) {
        if (catalog.Root != nullptr) DropCatalog();
        long before = ResidentBytes();
        double t = Seconds([&] { ok = ReadFile() && ok; });
        memory = ResidentBytes() - before;
        read = i == 0 ? t : std::min(read, t);
    }
    double wc = BestSeconds([&] { ok = std::system(("wc -l " + file + " >/dev/null").c_str()) == 0 && ok; });
    DropCatalog();
    std::printf("\n%ld nodes, %ju bytes%s\n", nodes, static_cast<std::uintmax_t>(std::filesystem::file_size(file)),
                ok ? "" : "  (A STEP FAILED)");
    std::printf("write %.3f s, cp    %.3f s: write / cp    = %.1f (aim: at most 3)\n", write, cp, write / cp);
    std::printf("read  %.3f s, wc -l %.3f s: read / wc -l = %.1f (aim: at most 5)\n", read, wc, read / wc);
    std::printf("resident memory after the load: %.1f bytes per node, comments included (aim: at most 48)\n",
                static_cast<double>(memory) / static_cast<double>(nodes));
    std::filesystem::remove(file);
}

// One read of a catalog file the caller made, as a whole process: the reference the
// screen's load of the same file is held to (bench/screen_load_bench.sh).
int ReadOneFile(const std::filesystem::path& file) {
    plat::UseHeadless();
    plat::SetHeapBudget(1LL << 40);
    if (!plat::dos::MountDrive('T', file.parent_path().string())) return 1;
    return ReadFile("T:\\" + file.filename().string()) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--read-file") return ReadOneFile(std::filesystem::absolute(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Init();
    Report(1000);
    Report(10000);
    std::filesystem::remove_all(hostDir);
    return 0;
}
