// The View screen on catalogs of 1,000 and 1,000,000 entries: opening it, and the
// work of one keystroke (Down, PgDn, End/Home), which must not grow with the list.
// HeldPgDn holds PgDn: while the program works on one repeat the next one comes in,
// so the page drawing stops after its first line and GetKey drops the repeat that
// piled up; the time per repeat stays well below that of a whole page (compare
// Keystroke/PgDn, where each key arrives only when the program waits).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "app/session.h"
#include "browse/browse_state.h"
#include "browse/entry_list.h"
#include "browse/list_window.h"
#include "browse/view_catalog.h"
#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "platform/base/heap.h"
#include "platform/terminal/console.h"
#include "platform/terminal/headless.h"
#include "platform/terminal/keyboard.h"
#include "settings/defaults.h"

namespace {

constexpr int kPerDir = 1000;

// The run's session: the catalog built once is kept for the benchmarks after.
Session& Bench() {
    static Session session;
    return session;
}

// One volume with count / 1000 directory nodes of 1,000 entries each.
void BuildCatalog(int count) {
    static int built = -1;
    if (built == count) return;
    plat::UseHeadless();
    plat::SetHeapBudget(1LL << 40);
    Session& session = Bench();
    session.Settings = BuiltInDefaults();
    NewCatalog(session.Catalog, session.Settings.CatFilename);
    CatalogNode* volume = NewNode();
    volume->Name = "BENCH:";
    volume->Attr = kVolumeAttr;
    InsertChild(volume, session.Catalog.Root);
    for (int d = count / kPerDir - 1; d >= 0; --d) {
        CatalogNode* dir = NewNode();
        SetComment(dir, "BENCH:\\D" + std::to_string(d));
        InsertChild(dir, volume);
        // Descending names, so that each insertion goes to the front.
        for (int i = kPerDir - 1; i >= 0; --i) {
            CatalogNode* e = NewNode();
            e->Name = "F" + std::to_string(100000 + i) + ".TXT";
            e->Size = i;
            InsertChild(e, dir);
        }
    }
    built = count;
}

// A held key: a repeat arrives when the program waits, and the next one comes in
// while the program is busy with it (at its next look at the keyboard).
class HoldConsole : public plat::Console {
public:
    explicit HoldConsole(std::string key) : key_(std::move(key)) {}
    void Present(const plat::Cell*, int, int, bool) override {}
    bool KeyWaiting() override {
        if (pos_ < pending_.size()) return true;
        if (!busy_) return false;
        busy_ = false;
        return Arrive();
    }
    plat::KeyByte WaitKeyByte() override {
        if (pos_ >= pending_.size()) {
            if (!Arrive()) throw plat::ScriptExhausted();
            busy_ = true;
        }
        return plat::KeyByte{static_cast<std::uint8_t>(pending_[pos_++])};
    }
    void Bell() override {}
    void Suspend() override {}
    void Resume() override {}
    void WaitForKeyOr(int, short, std::chrono::milliseconds) override {
        if (pos_ < pending_.size()) return;
        if (!Arrive()) throw plat::ScriptExhausted();  // the key is let go: the run ends
        busy_ = true;
    }
    void Hold(long repeats) { repeats_ = repeats; }

private:
    bool Arrive() {
        if (repeats_ <= 0) return false;
        --repeats_;
        pending_.erase(0, pos_);
        pos_ = 0;
        pending_ += key_;
        return true;
    }
    std::string key_;
    std::string pending_;
    std::size_t pos_ = 0;
    long repeats_ = 0;
    bool busy_ = false;
};

void BM_OpenView(benchmark::State& state) {
    BuildCatalog(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        plat::UseHeadless();  // no key: the first wait ends the run
        try {
            ViewCatalog(Bench().Browse, Bench().Catalog, Bench().Settings, Bench().Printing);
        } catch (const plat::ScriptExhausted&) {
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One movement key and the key that ends NavigateList, per iteration.
void BM_Keystroke(benchmark::State& state, const std::string& keys) {
    BuildCatalog(static_cast<int>(state.range(0)));
    const Session& session = Bench();
    EntryListPtr list =
        ListAllEntries(session.Settings, session.Catalog.Root, CountAllEntries(session.Settings, session.Catalog.Root));
    plat::HeadlessConsole& console = plat::UseHeadless();
    long long sel = 1;
    Bench().Browse.LastShown.reset();
    for (auto _ : state) {
        console.PushTyped(keys);
        console.PushTyped("x");
        NavigateList(Bench().Browse, *list, 1, 1, viewkey::None, sel);
        if (sel >= list->Count) sel = 1;  // Down and PgDn keep moving
    }
}

void BM_HeldPgDn(benchmark::State& state) {
    BuildCatalog(static_cast<int>(state.range(0)));
    const Session& session = Bench();
    EntryListPtr list =
        ListAllEntries(session.Settings, session.Catalog.Root, CountAllEntries(session.Settings, session.Catalog.Root));
    constexpr long kRepeats = 1000;
    for (auto _ : state) {
        auto console = std::make_unique<HoldConsole>(plat::ExtKey(plat::scan::PgDn));
        console->Hold(kRepeats);
        plat::SetConsole(std::move(console));
        long long sel = 1;
        Bench().Browse.LastShown.reset();
        try {
            NavigateList(Bench().Browse, *list, 1, 1, viewkey::None, sel);
        } catch (const plat::ScriptExhausted&) {
        }
    }
    state.SetItemsProcessed(state.iterations() * kRepeats);
}

}  // namespace

BENCHMARK(BM_OpenView)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Keystroke, Down, plat::ExtKey(plat::scan::Down))->Arg(1000)->Arg(1000000);
BENCHMARK_CAPTURE(BM_Keystroke, PgDn, plat::ExtKey(plat::scan::PgDn))->Arg(1000)->Arg(1000000);
BENCHMARK_CAPTURE(BM_Keystroke, EndHome, plat::ExtKey(plat::scan::End) + plat::ExtKey(plat::scan::Home))
    ->Arg(1000)
    ->Arg(1000000);
BENCHMARK(BM_HeldPgDn)->Arg(1000)->Arg(1000000);

BENCHMARK_MAIN();
