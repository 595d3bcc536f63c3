// Sorting a list of 100,000 entries on each field. The comparisons must not build a
// text on the heap: the "allocations" counter counts every operator new during the
// sorts and must stay at one a sort (its merge buffer), the number of iterations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "browse/entry_list.h"
#include "browse/sort.h"
#include "catalog/catalog_node.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

}  // namespace

// Counts allocations; the pairs are malloc and free on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (counting) ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int kEntries = 100000;
constexpr int kDirs = 100;

// Entries with random 8.3 names, dates and sizes under 100 directory nodes, in a
// random order. Built once; each run sorts a fresh copy of the order.
struct Catalog {
    std::vector<CatalogNode*> order;

    Catalog() {
        std::mt19937 rng(42);
        auto letters = [&](int n) {
            std::string s;
            for (int i = 0; i < n; ++i) s += static_cast<char>('A' + rng() % 26);
            return s;
        };
        std::vector<CatalogNode*> dirs;
        for (int d = 0; d < kDirs; ++d) {
            dirs.push_back(NewNode());
            SetComment(dirs.back(), "BENCH:\\" + letters(6) + "\\" + letters(4));
        }
        for (int i = 0; i < kEntries; ++i) {
            CatalogNode* e = NewNode();
            e->Name = letters(1 + static_cast<int>(rng() % 8)) + "." + letters(3);
            e->SetParent(dirs[rng() % kDirs]);
            e->Date = static_cast<std::uint16_t>(rng() % 2000);  // many equal dates: tie-breaks run
            e->Size = static_cast<double>(rng() % 50000);
            order.push_back(e);
        }
    }
};

const Catalog& TheCatalog() {
    static Catalog c;
    return c;
}

void BM_Sort(benchmark::State& state, SortField field) {
    const Catalog& cat = TheCatalog();
    EntryList list;
    list.Count = kEntries;
    list.Entries = std::make_unique<CatalogNode*[]>(kEntries);
    long allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(cat.order.begin(), cat.order.end(), list.Entries.get());
        allocations = 0;
        counting = true;
        state.ResumeTiming();
        SortEntryList(list, field, SortOrder::Ascending);
        state.PauseTiming();
        counting = false;
        allocs += allocations;
        state.ResumeTiming();
    }
    state.counters["allocations"] = static_cast<double>(allocs);
    state.SetItemsProcessed(state.iterations() * kEntries);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Sort, Filename, SortField::Filename)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort, Extension, SortField::Extension)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort, Path, SortField::Path)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort, Date, SortField::Date)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort, Size, SortField::Size)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
