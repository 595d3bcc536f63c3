/*
 * Checks the comparison on each field and the sort built on it: order, ties, speed, the answer to
 * a signal and the progress on the screen. The fixture owns the nodes and the lists only point to
 * them, so the same nodes can be sorted repeatedly from one starting order. The large tests judge
 * order with EntryGreater itself, which the first test pins down with cases worked out by hand.
 * They judge ties by the place a node had in the original vector.
 */
#include "browse/sort.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "browse/browse_fixture.h"
#include "platform/base/heap.h"
#include "platform/terminal/signals.h"
#include "tests/support/session_test.h"
#include "ui/box_text.h"
#include "ui/toolkit.h"

namespace {

using plat::kEsc;
using F = SortField;
using O = SortOrder;

class SortTest : public BrowseTest {
protected:
    // Entries made by hand so that their parents and order are exactly as given.
    CatalogNode* Entry(std::string_view name, CatalogNode* parent = nullptr, std::uint16_t date = 0, double size = 0) {
        CatalogNode* e = MakeNode(name, 0, size, date);
        e->SetParent(parent);
        made_.push_back(e);
        return e;
    }
    // A node without a name whose comment holds its path; the Path cases use it as a parent.
    CatalogNode* DirNode(std::string_view path) {
        CatalogNode* d = Entry("");
        SetComment(d, path);
        return d;
    }
    // The entries are in no child list: each goes by itself, before the catalog.
    void TearDown() override {
        // The last made goes first: a parent has to exist before it is passed to Entry, so
        // children are deleted ahead of their parents.
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) DeleteSubtree(*it);
        BrowseTest::TearDown();
    }
    EntryList ListOf(std::vector<CatalogNode*> entries) {
        EntryList list;
        list.Count = static_cast<std::int64_t>(entries.size());
        // The extra slot gives an empty list a block too. Slot 0 is position 1.
        list.Entries = std::make_unique<CatalogNode*[]>(entries.size() + 1);
        std::copy(entries.begin(), entries.end(), list.Entries.get());
        return list;
    }
    static std::string Order(const EntryList& list) {
        std::string s;
        for (std::int64_t i = 1; i <= list.Count; ++i) s += (i > 1 ? " " : "") + list[i]->Name.str();
        return s;
    }
    std::vector<CatalogNode*> made_;
};

TEST_F(SortTest, EntryGreaterOnEveryField) {
    CatalogNode* label = DirNode("LABEL:");
    CatalogNode* dir = DirNode("LABEL:\\DIR");
    CatalogNode* dirx = DirNode("LABEL:\\DIRX");
    // Here greater is the expected answer to whether x comes after y. Some rows fix a detail that
    // is easily lost: 0x8000 follows 0x7FFF only as an unsigned date, the marker byte follows Z
    // only as an unsigned character (175 against 90), and A.TXTX does not follow B.TXT because the
    // extension is cut to .TXT and the name then decides.
    struct Case {
        const char* what;
        CatalogNode* x;
        CatalogNode* y;
        SortField field;
        SortOrder order;
        bool greater;
    } cases[] = {
        {"names by code", Entry("B"), Entry("A"), F::Filename, O::Ascending, true},
        {"a prefix comes first", Entry("ABC"), Entry("ABCD"), F::Filename, O::Ascending, false},
        {"the marker after letters",
         Entry("\xAF"
               "DELETED"
               "\xAE"),
         Entry("ZZZ"), F::Filename, O::Ascending, true},
        {"descending", Entry("B"), Entry("A"), F::Filename, O::Descending, false},
        {"no extension first", Entry("README"), Entry("A.TXT"), F::Extension, O::Ascending, false},
        {"READ.ME before A.TXT", Entry("A.TXT"), Entry("READ.ME"), F::Extension, O::Ascending, true},
        {"A.B.C has .B.C", Entry("A.B.C"), Entry("Z.B"), F::Extension, O::Ascending, true},
        {"extension cut to 4", Entry("A.TXTX"), Entry("B.TXT"), F::Extension, O::Ascending, false},
        {"equal extensions by name", Entry("B.TXT"), Entry("A.TXT"), F::Extension, O::Ascending, true},
        {"root file before DIR", Entry("ZZZ.TXT", label), Entry("A.TXT", dir), F::Path, O::Ascending, false},
        {"DIR\\B before DIRX\\A", Entry("A.TXT", dirx), Entry("B.TXT", dir), F::Path, O::Ascending, true},
        {"a volume by its name", Entry("B:", Catalog.Root), Entry("A:", Catalog.Root), F::Path, O::Ascending, true},
        {"dates unsigned", Entry("A", nullptr, 0x8000), Entry("B", nullptr, 0x7FFF), F::Date, O::Ascending, true},
        {"equal dates by name", Entry("B", nullptr, 5), Entry("A", nullptr, 5), F::Date, O::Ascending, true},
        {"descending reverses the tie-break", Entry("B", nullptr, 5), Entry("A", nullptr, 5), F::Date, O::Descending,
         false},
        {"directories first by size", Entry("Z", nullptr, 0, -1), Entry("A", nullptr, 0, 0), F::Size, O::Ascending,
         false},
        {"equal sizes by name", Entry("B", nullptr, 0, 9), Entry("A", nullptr, 0, 9), F::Size, O::Ascending, true},
    };
    for (const Case& c : cases) EXPECT_EQ(EntryGreater(c.x, c.y, c.field, c.order), c.greater) << c.what;
}

TEST_F(SortTest, ShellSortOrders) {
    EntryList empty = ListOf({});
    SortEntryList(empty, F::Filename, O::Ascending);
    EXPECT_EQ(empty.Count, 0);
    EntryList one = ListOf({Entry("ONE")});
    SortEntryList(one, F::Filename, O::Descending);
    EXPECT_EQ(Order(one), "ONE");

    // E has no extension and leads; B.A and C.A share one and go by name. The second sort starts
    // from the result of the first.
    EntryList list = ListOf({Entry("D.C"), Entry("B.A"), Entry("E"), Entry("A.B"), Entry("C.A")});
    SortEntryList(list, F::Extension, O::Ascending);
    EXPECT_EQ(Order(list), "E B.A C.A A.B D.C");
    SortEntryList(list, F::Filename, O::Descending);
    EXPECT_EQ(Order(list), "E D.C C.A B.A A.B");
}

// Equal keys keep the order of the list, in both orders.
TEST_F(SortTest, EqualKeysKeepTheirOrder) {
    // Nodes with one name can be told apart only by address, so the checks below compare pointers.
    CatalogNode* a1 = Entry("A");
    CatalogNode* a2 = Entry("A");
    CatalogNode* a3 = Entry("A");
    EntryList list = ListOf({Entry("B"), a1, a2, Entry("C"), a3});
    SortEntryList(list, F::Filename, O::Ascending);
    EXPECT_EQ(Order(list), "A A A B C");
    EXPECT_EQ(list[1], a1);
    EXPECT_EQ(list[2], a2);
    EXPECT_EQ(list[3], a3);
    // Starts from A A A B C: the three move behind C and B, yet a1 stays ahead of a3. Reversing
    // the ascending result would put a3 first.
    SortEntryList(list, F::Filename, O::Descending);
    EXPECT_EQ(Order(list), "C B A A A");
    EXPECT_EQ(list[3], a1);
    EXPECT_EQ(list[5], a3);
}

// The sort this one replaced, a Shell sort with the gaps n div 2, n div 4 ... 1: the
// reference for the order of entries whose keys differ.
void ShellSort(EntryList& list, SortField field, SortOrder order) {
    // Positions count from 1, so j >= 1 is tested before list[j] is read. For n = 5 the gaps are 2
    // and 1, and at gap 2 the pairs start at positions 1 to 3.
    const std::int64_t n = list.Count;
    for (std::int64_t gap = n / 2; gap > 0; gap /= 2)
        for (std::int64_t i = 1; i <= n - gap; ++i)
            for (std::int64_t j = i; j >= 1 && EntryGreater(list[j], list[j + gap], field, order); j -= gap)
                std::swap(list[j], list[j + gap]);
}

// Where keys differ the order is the Shell sort's; ties are in list order; the same
// with a buffer and, when the heap has no room for one, in place.
TEST_F(SortTest, KeysInTheOldOrderTiesInListOrderWithOrWithoutBuffer) {
    // The fixed seed gives the same entries in each run. Six names with at most four values of
    // another key make no more than 24 different keys per field, so 3000 entries hold many ties.
    std::mt19937 random(36);
    CatalogNode* dirs[] = {DirNode("V:"), DirNode("V:\\A"), DirNode("V:\\B")};
    const char* names[] = {"README.TXT", "A.TXT", "B.DOC", "C", "A.B.C", "ZZ.TXT"};
    std::vector<CatalogNode*> entries;
    std::map<const CatalogNode*, int> position;
    for (int i = 0; i < 3000; ++i) {
        entries.push_back(Entry(names[random() % 6], dirs[random() % 3], static_cast<std::uint16_t>(random() % 4),
                                static_cast<double>(random() % 3) - 1));
        position[entries.back()] = i;
    }
    for (F field : {F::Filename, F::Extension, F::Path, F::Date, F::Size}) {
        for (O order : {O::Ascending, O::Descending}) {
            EntryList old = ListOf(entries);
            ShellSort(old, field, order);
            for (bool buffered : {true, false}) {
                EntryList list = ListOf(entries);
                // With only the bytes of one list available, the sort finds no room for its
                // buffer.
                if (!buffered) plat::SetMemAvail(ListBlockBytes(list.Count));
                SortEntryList(list, field, order);
                // Put back before the checks, because a failed ASSERT leaves the test at once and
                // the small budget would stay.
                plat::SetMemAvail(plat::kDefaultHeapBudget);
                for (std::int64_t i = 1; i <= list.Count; ++i) {
                    // Compared by keys and not by pointer, as the Shell sort may leave ties in
                    // another order. Neither being greater means equal keys.
                    ASSERT_FALSE(EntryGreater(list[i], old[i], field, order) ||
                                 EntryGreater(old[i], list[i], field, order))
                        << "entry " << i << " keys differ from the old order";
                    // In a sorted list, an entry that is not after the one before it is tied with
                    // it, so their original places must rise.
                    if (i > 1 && !EntryGreater(list[i], list[i - 1], field, order)) {
                        ASSERT_LT(position[list[i - 1]], position[list[i]]) << "a tie out of list order at " << i;
                    }
                }
            }
        }
    }
}

// Sizes alternating large and small, each half in order: the case on which the Shell
// sort's last pass is quadratic (over 280 s at this size). Generous bound: a guard
// against the quadratic case, not a benchmark.
TEST_F(SortTest, AlternatingSizesSortInTime) {
    constexpr std::int64_t n = std::int64_t{1} << 20;
    std::vector<CatalogNode*> entries;
    std::unordered_map<const CatalogNode*, std::int64_t> position;
    for (std::int64_t i = 0; i < n; ++i) {
        // i / 8 stays below 131072, so the small sizes never reach the large ones. Of entries 0 to
        // 7 the even ones get 1000000 and the odd ones 0.
        const double size = static_cast<double>(i % 2 == 0 ? 1000000 + i / 8 : i / 8);
        // The name changes every eight entries, in step with i / 8. Entries 0, 2, 4 and 6 are thus
        // equal in size and name, and the run tests ties as well.
        entries.push_back(Entry(i % 16 < 8 ? "README.TXT" : "A.TXT", nullptr, 0, size));
        position[entries.back()] = i;
    }
    EntryList list = ListOf(entries);
    const auto start = std::chrono::steady_clock::now();
    SortEntryList(list, F::Size, O::Ascending);
    const auto took = std::chrono::steady_clock::now() - start;
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer slows memory accesses, so its build gets a wider bound.
    constexpr auto kBound = std::chrono::seconds(20);
#else
    constexpr auto kBound = std::chrono::seconds(2);
#endif
    EXPECT_LT(took, kBound);
    for (std::int64_t i = 2; i <= n; ++i) {
        ASSERT_FALSE(EntryGreater(list[i - 1], list[i], F::Size, O::Ascending)) << i;
        if (!EntryGreater(list[i], list[i - 1], F::Size, O::Ascending)) {
            ASSERT_LT(position[list[i - 1]], position[list[i]]) << i;
        }
    }
}

// A SIGTERM that arrives while a long sort runs is served within half a second (by
// the installed exit, which in the program keeps unsaved work and ends the run).
TEST_F(SortTest, ASignalIsServedDuringTheSort) {
    constexpr std::int64_t n = std::int64_t{1} << 20;
    std::vector<CatalogNode*> entries;
    std::mt19937 random(7);
    for (std::int64_t i = 0; i < n; ++i) entries.push_back(Entry("F" + std::to_string(random() % 100000)));
    using Clock = std::chrono::steady_clock;
    // Written by the sender thread and read on the sorting thread, hence atomic; served and waited
    // are touched by the sorting thread alone.
    std::atomic<Clock::rep> sentAt{0};
    std::atomic<bool> sorting{false};
    Clock::duration waited{};
    int served = 0;
    // This exit returns, so the sort runs on to its end. A signal served outside the sort is
    // marked -1, which makes the loop try again.
    plat::SetSignalExit([&](int sig) {
        served = sorting ? sig : -1;
        waited = Clock::now() - Clock::time_point(Clock::duration(sentAt.load()));
    });
    // A sort that ends before the signal comes is tried again.
    for (int round = 0; round < 50 && served <= 0; ++round) {
        served = 0;
        EntryList list = ListOf(entries);
        std::thread sender([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Stamped before the signal is recorded, so the exit cannot read the time of an
            // earlier round.
            sentAt = Clock::now().time_since_epoch().count();
            plat::RecordSignal(SIGTERM);
        });
        sorting = true;
        {
            ShownSortProgress progress(Browse.Settings->Colors);
            SortEntryList(list, F::Filename, O::Ascending, progress);
        }
        sorting = false;
        // After the join the signal has been recorded, so the call below can clear a late one
        // before the next round.
        sender.join();
        plat::ServePendingSignal();  // one that came after the sort
        std::shuffle(entries.begin(), entries.end(), random);
    }
    // The exit refers to locals of this test and must not outlive them.
    plat::SetSignalExit({});
    ASSERT_EQ(served, SIGTERM);
    EXPECT_LT(waited, std::chrono::milliseconds(500));
}

// A sort that runs past half a second shows " Sorted NN%" in the menu colours at column
// 1 of row 24, NN rising, and leaves rows 23 and 24 cleared when it ends. The headless
// clock runs on at every reading, as it would while the sort works.
TEST_F(SortTest, ALongSortShowsItsProgressOnRow24) {
    constexpr std::int64_t n = std::int64_t{1} << 17;
    std::vector<CatalogNode*> entries;
    std::mt19937 random(24);
    for (std::int64_t i = 0; i < n; ++i) entries.push_back(Entry("F" + std::to_string(random() % 100000)));
    EntryList list = ListOf(entries);
    struct Shown {
        std::string text;
        bool inMenuColors;
    };
    std::vector<Shown> shown;  // row 24 at each present while "Sorting..." is up
    // Row 24 is copied at each present because it is blank again when SortCommand returns.
    console_->WatchPresents([&] {
        if (Text(50, 20, 10) != "Sorting...") return;
        bool menu = true;
        for (int x = 1; x <= 14; ++x) menu = menu && AttrAt(x, 24) == MenuColors(kBuiltInColors);
        shown.push_back({Row(24), menu});
    });
    // At 25 ms a reading, twenty readings make the half second, however fast the machine is.
    console_->RunClock(std::chrono::milliseconds(25));
    Typed("FA");
    SortCommand(kBuiltInColors, list);
    // Clock and watcher are reset before the checks, as a failed ASSERT leaves the test and the
    // watcher refers to its locals.
    console_->RunClock({});
    console_->WatchPresents({});

    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown.front().text, std::string(80, ' ')) << "shown before half a second";
    int last = -1, rises = 0;
    for (std::size_t i = 1; i < shown.size(); ++i) {
        const std::string& row = shown[i].text;
        ASSERT_EQ(row.substr(0, 8), " Sorted ") << row;
        const std::size_t sign = row.find('%');
        // The figure starts at index 8, so the sign is at 10 after two digits and at 11 after 100.
        // A figure below 10 would fail.
        ASSERT_TRUE(sign == 10 || sign == 11) << row;
        EXPECT_EQ(row.substr(sign + 1), std::string(80 - sign - 1, ' ')) << row;
        EXPECT_TRUE(shown[i].inMenuColors) << row;
        const int percent = std::stoi(row.substr(8, sign - 8));
        EXPECT_GE(percent, last) << row;
        EXPECT_LE(percent, 100) << row;
        // The first figure has none before it and is not counted: 40, 40, 55, 70 make two rises.
        rises += percent > last && last >= 0 ? 1 : 0;
        last = percent;
    }
    EXPECT_GE(rises, 2);
    for (int y : {23, 24}) {
        EXPECT_EQ(Row(y), std::string(80, ' ')) << "row " << y;
        for (int x = 1; x <= 80; ++x)
            ASSERT_EQ(AttrAt(x, y), MenuColors(kBuiltInColors)) << "row " << y << " column " << x;
    }
    for (std::int64_t i = 2; i <= n; ++i) ASSERT_FALSE(EntryGreater(list[i - 1], list[i], F::Filename, O::Ascending));
}

}  // namespace
