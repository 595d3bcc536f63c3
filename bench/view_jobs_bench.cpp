// The View's long jobs on a catalog of DEXLO_BENCH_VIEW_ENTRIES entries (default
// 10,000,000; 1,000 directories of 10,000 entries with 8.3 names, as a catalog file's
// read lays them out), each printed beside its goal, medians of DEXLO_BENCH_RUNS runs
// (default 3), interleaved with the reference; DEXLO_BENCH_VIEW_JOBS="sort" or "find"
// runs one kind only:
//   Sort, typical (Filename over the list in catalog order), and the worst case of the
//   old Shell sort (sizes alternating large and small, each half in order), against
//   std::sort of the same records with the same comparison (goal: at most 1.2x);
//   Find of NOMATCH and *NOMATCH* over the whole list (goal: at most 50 ms), then the
//   same with a long name on every entry, matched too (goal: at most 100 ms).
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/session.h"
#include "browse/browse_state.h"
#include "browse/entry_list.h"
#include "browse/search.h"
#include "browse/sort.h"
#include "catalog/catalog_node.h"
#include "catalog/long_names.h"
#include "platform/base/heap.h"
#include "platform/terminal/headless.h"

namespace {

using Clock = std::chrono::steady_clock;

long EnvOr(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::atol(v) : fallback;
}

double Seconds(const std::function<void()>& job) {
    const auto start = Clock::now();
    job();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Entries {
    // In catalog order; the sizes alternate large, small, large ..., each half ascending.
    std::vector<CatalogNode*> typical;

    explicit Entries(long entries) {
        constexpr long kPerDir = 10000;
        unsigned seed = 36;
        auto next = [&seed] { return seed = seed * 1103515245U + 12345U; };
        for (long d = 0; d * kPerDir < entries; ++d) {
            CatalogNode* dir = NewNode();
            SetComment(dir, "BENCH:\\DIR" + std::to_string(d));
            std::vector<std::string> names;
            for (long i = 0; i < kPerDir && d * kPerDir + i < entries; ++i) {
                std::string name;
                for (int k = 0; k < 1 + static_cast<int>(next() >> 16) % 8; ++k)
                    name += static_cast<char>('A' + (next() >> 16) % 26);
                names.push_back(name + (i % 10 == 0 ? ".TXT" : ".DAT"));
            }
            std::sort(names.begin(), names.end());  // a directory's entries are in name order
            for (const std::string& name : names) {
                CatalogNode* e = NewNode();
                e->Name = name;
                e->SetParent(dir);
                e->Date = static_cast<std::uint16_t>((next() >> 16) % 4000);
                const long i = static_cast<long>(typical.size());
                e->Size = static_cast<double>(i % 2 == 0 ? 100000000 + i : i);
                typical.push_back(e);
            }
        }
    }
};

EntryList ListOf(const std::vector<CatalogNode*>& entries) {
    EntryList list;
    list.Count = static_cast<std::int64_t>(entries.size());
    list.Entries = std::make_unique<CatalogNode*[]>(entries.size());
    std::copy(entries.begin(), entries.end(), list.Entries.get());
    return list;
}

void CompareSort(const char* what, const std::vector<CatalogNode*>& entries, SortField field, int runs) {
    std::vector<double> mine, reference;
    for (int r = 0; r < runs; ++r) {
        EntryList list = ListOf(entries);
        mine.push_back(Seconds([&] { SortEntryList(list, field, SortOrder::Ascending); }));
        EntryList same = ListOf(entries);
        reference.push_back(Seconds([&] {
            std::sort(same.Entries.get(), same.Entries.get() + same.Count, [field](CatalogNode* x, CatalogNode* y) {
                return EntryGreater(y, x, field, SortOrder::Ascending);
            });
        }));
    }
    const double m = Median(mine), s = Median(reference);
    std::printf("  View Sort, %-34s dexlo %7.3f s  std::sort %7.3f s  ratio %5.2fx (goal at most 1.2x)\n", what, m, s,
                m / s);
}

void TimeFind(BrowseFlags& browse, const char* mask, const std::vector<CatalogNode*>& entries, int runs, int goalMs,
              const char* what) {
    EntryList list = ListOf(entries);
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        browse.SearchString = mask;
        browse.NameMaskTyped = mask;
        plat::UseHeadless().PushTyped(std::string(1, 0x1b));  // the "not found" notice
        times.push_back(Seconds([&] { SearchList(browse, list, 0, SearchKind::Filenames); }));
    }
    std::printf("  View Find %-12s over the list%-17s %7.1f ms (goal at most %d ms)\n", mask, what,
                Median(times) * 1000, goalMs);
}

// A long name for every entry, as a host folder gives them: a few words, a number and
// the extension in small letters; about one in seven with a letter beyond ASCII.
void GiveLongNames(const std::vector<CatalogNode*>& entries) {
    const char* plain[] = {"Stranded", "on",     "Titan", "Episode", "report", "holiday",
                           "Photos",   "backup", "final", "draft",   "2019"};
    const char* accented[] = {"se\xC3\xB1or", "caf\xC3\xA9", "\xC5\x81\xC3\xB3\x64\xC5\xBA"};  // señor café Łódź
    unsigned seed = 32;
    auto next = [&seed] { return (seed = seed * 1103515245U + 12345U) >> 16; };
    std::string name;
    for (const CatalogNode* e : entries) {
        name.clear();
        const unsigned count = 2 + next() % 3;
        for (unsigned k = 0; k < count; ++k) {
            const unsigned w = next() % 64;  // one word in 21 accented
            name += w < 61 ? plain[w % std::size(plain)] : accented[w - 61];
            name += ' ';
        }
        name += std::to_string(next() % 1000);
        const std::string_view dos = e->Name.view();
        for (char c : dos.substr(dos.find('.'))) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        long_names::Set(e, long_names::kName, name);
    }
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const long entries = EnvOr("DEXLO_BENCH_VIEW_ENTRIES", 10000000);
    const int runs = static_cast<int>(EnvOr("DEXLO_BENCH_RUNS", 3));
    plat::UseHeadless();
    plat::SetHeapBudget(1LL << 40);
    Session session;
    const Entries catalog(entries);
    std::printf("--- %ld entries\n", entries);
    const std::string jobs =
        std::getenv("DEXLO_BENCH_VIEW_JOBS") != nullptr ? std::getenv("DEXLO_BENCH_VIEW_JOBS") : "sort find";
    if (jobs.find("sort") != std::string::npos) {
        CompareSort("typical (Filename)", catalog.typical, SortField::Filename, runs);
        CompareSort("sizes alternating (Size)", catalog.typical, SortField::Size, runs);
    }
    if (jobs.find("find") != std::string::npos) {
        TimeFind(session.Browse, "NOMATCH", catalog.typical, runs, 50, "");
        TimeFind(session.Browse, "*NOMATCH*", catalog.typical, runs, 50, "");
        GiveLongNames(catalog.typical);
        TimeFind(session.Browse, "NOMATCH", catalog.typical, runs, 100, ", long names too");
        TimeFind(session.Browse, "*NOMATCH*", catalog.typical, runs, 100, ", long names too");
    }
    return 0;
}
