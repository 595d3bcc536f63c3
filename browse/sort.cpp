// Sorting an entry list in place on Filename, Extension, Path, Date or Size.
#include "browse/sort.h"

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "browse/ask_key.h"
#include "browse/entry_list.h"
#include "browse/merge_sort.h"
#include "catalog/catalog_node.h"
#include "platform/base/heap.h"
#include "platform/terminal/console.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/video.h"
#include "ui/box_text.h"
#include "ui/toolkit.h"

namespace {

// Byte order; a text that is the beginning of the other comes first.
int CompareText(std::string_view a, std::string_view b) { return a.compare(b); }

// The extension: from the first "." on, at most 4 characters; empty without a dot.
std::string_view Extension(const CatalogNode& e) {
    std::string_view name = e.Name.view();
    std::size_t dot = name.find('.');
    // A.TXTX gives .TXT and so ties with B.TXT, which leaves the decision to the name. A shorter
    // rest, as in READ.ME, is taken whole.
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot, 4);
}

// Compares the texts a1 + a2 and b1 + b2 without building them.
int CompareJoined(std::string_view a1, std::string_view a2, std::string_view b1, std::string_view b2) {
    std::size_t n = std::min(a1.size(), b1.size());
    if (int k = a1.substr(0, n).compare(b1.substr(0, n)); k != 0) return k;
    if (a1.size() > n) return CompareJoined(a1.substr(n), a2, b2, {});  // b1 used up
    if (b1.size() > n) return CompareJoined(a2, {}, b1.substr(n), b2);  // a1 used up
    return a2.compare(b2);
}

// Strictly greater: equal names give false both ways round, which is how the sort sees a tie and
// keeps the list order.
bool NameGreater(const CatalogNode& x, const CatalogNode& y) { return CompareText(x.Name, y.Name) > 0; }

}  // namespace

// D is Date here but Descending in SortOrderOfKey, so a key must go to the function for the
// question asked. Only capitals are known.
std::optional<SortField> SortFieldOfKey(char key) {
    switch (key) {
        case 'F': return SortField::Filename;
        case 'E': return SortField::Extension;
        case 'P': return SortField::Path;
        case 'D': return SortField::Date;
        case 'S': return SortField::Size;
        default: return std::nullopt;
    }
}

std::optional<SortOrder> SortOrderOfKey(char key) {
    switch (key) {
        case 'A': return SortOrder::Ascending;
        case 'D': return SortOrder::Descending;
        default: return std::nullopt;
    }
}

bool EntryGreater(const CatalogNode* x, const CatalogNode* y, SortField field, SortOrder order) {
    // Swapping the entries turns round the whole comparison, the name included. Entries equal on
    // every key still give false, so a descending sort keeps them in list order instead of
    // reversing them.
    if (order == SortOrder::Descending) std::swap(x, y);
    switch (field) {
        case SortField::Filename: return NameGreater(*x, *y);
        case SortField::Extension: {
            int k = CompareText(Extension(*x), Extension(*y));
            return k > 0 || (k == 0 && NameGreater(*x, *y));
        }
        // No separate tie-break is needed, as the name is already part of the compared text.
        case SortField::Path: return CompareJoined(ParentPath(*x), x->Name, ParentPath(*y), y->Name) > 0;
        case SortField::Date: return x->Date > y->Date || (x->Date == y->Date && NameGreater(*x, *y));
        // A size of -1 comes before the 0 of an empty file.
        case SortField::Size: return x->Size > y->Size || (x->Size == y->Size && NameGreater(*x, *y));
    }
    return false;
}

namespace {

// EntryGreater with the field and the order fixed, so that each comparison of the sort
// goes straight to its keys.
template <SortField Field, SortOrder Order>
struct After {
    bool operator()(const CatalogNode* x, const CatalogNode* y) const { return EntryGreater(x, y, Field, Order); }
};

// The order is known only at run time but After needs it as a template argument, so the choice is
// made once for a sort and not at each comparison. A null buffer makes the merge work in place.
template <SortField Field>
void SortOn(EntryList& list, SortOrder order, CatalogNode** buffer, SortProgress& progress) {
    auto report = [&progress](std::int64_t done, std::int64_t total) { progress.Sorted(done, total); };
    const auto n = static_cast<std::size_t>(list.Count);
    if (order == SortOrder::Ascending)
        merge_sort::Sort(list.Entries.get(), n, buffer, After<Field, SortOrder::Ascending>{}, report);
    else
        merge_sort::Sort(list.Entries.get(), n, buffer, After<Field, SortOrder::Descending>{}, report);
}

}  // namespace

// A stable merge sort: entries equal on every key (under Filename every README.TXT)
// stay in the order the list had. It merges through a buffer as long as the list when
// the heap has room for one, in place otherwise.
void SortEntryList(EntryList& list, SortField field, SortOrder order, SortProgress& progress) {
    // Nothing to order, and progress is told nothing either.
    if (list.Count < 2) return;
    std::unique_ptr<CatalogNode*[]> buffer;
    plat::HeapCharge charge;
    if (ListFits(list.Count)) {
        // A failed allocation leaves the buffer null instead of throwing, and the sort goes on in
        // place. The buffer and its charge are declared outside this block so that both last until
        // the sort is over.
        buffer.reset(new (std::nothrow) CatalogNode*[static_cast<std::size_t>(list.Count)]);
        if (buffer) charge = plat::HeapCharge(ListBlockBytes(list.Count));
    }
    switch (field) {
        case SortField::Filename: SortOn<SortField::Filename>(list, order, buffer.get(), progress); break;
        case SortField::Extension: SortOn<SortField::Extension>(list, order, buffer.get(), progress); break;
        case SortField::Path: SortOn<SortField::Path>(list, order, buffer.get(), progress); break;
        case SortField::Date: SortOn<SortField::Date>(list, order, buffer.get(), progress); break;
        case SortField::Size: SortOn<SortField::Size>(list, order, buffer.get(), progress); break;
    }
}

namespace {

constexpr std::chrono::milliseconds kQuietSort{500};
constexpr int kProgressCol = 1, kProgressRow = 24;
// Also sets the width of the field, 14 columns: the progress text is padded to it, so writing this
// blanks all of it.
constexpr std::string_view kProgressBlank = "              ";

}  // namespace

ShownSortProgress::ShownSortProgress(const ColorSet& colors) : colors_(colors), start_(plat::CurrentConsole().Now()) {}

ShownSortProgress::~ShownSortProgress() {
    // A sort that stayed quiet wrote nothing on row 24, so the row is left alone.
    if (shown_) WriteAttr(kProgressCol, kProgressRow, kProgressBlank, MenuColors(colors_));
}

void ShownSortProgress::Sorted(std::int64_t done, std::int64_t total) {
    // Comes before the early return, so that a stop request is also served during the quiet first
    // half second.
    plat::ServePendingSignal();
    // Once the field is up, the clock no longer matters and every report updates it. Counted from
    // the start, a report at 499 ms stays quiet and one at 500 ms shows.
    if (!shown_ && plat::CurrentConsole().Now() - start_ < kQuietSort) {
        plat::Pump();  // "Sorting..." reaches the screen
        return;
    }
    shown_ = true;
    // Rounded down: 1 of 3 is 33%. A total of 0 counts as finished, which avoids a division by
    // zero.
    const std::int64_t percent = total > 0 ? done * 100 / total : 100;
    std::string text = " Sorted " + std::to_string(percent) + "%";
    text.resize(kProgressBlank.size(), ' ');
    WriteAttr(kProgressCol, kProgressRow, text, MenuColors(colors_));
    plat::Pump();
}

namespace {

void DrawSortBox(const ColorSet& colors) {
    const std::string blank = BoxRule("│", " ", "│", 30);
    WriteAttr(39, 15, BoxText("┌──────────── Sort ────────────┐"), WindowAttr(colors));
    WriteAttr(39, 16, blank, WindowAttr(colors));
    WriteAttr(39, 17, BoxText("│ Sort on which field?         │"), WindowAttr(colors));
    for (int row = 18; row <= 20; ++row) WriteAttr(39, row, blank, WindowAttr(colors));
    WriteAttr(39, 21, BoxRule("└", "─", "┘", 30), WindowAttr(colors));
}

// Padded to nine characters so that the answer covers the question: "Sort field: Path" has 16
// characters and would leave the last four of "Sort on which field?" standing.
const char* FieldName(SortField field) {
    switch (field) {
        case SortField::Filename: return "Filename ";
        case SortField::Extension: return "Extension";
        case SortField::Path: return "Path     ";
        case SortField::Date: return "Date     ";
        case SortField::Size: return "Size     ";
    }
    return "";
}

}  // namespace

void SortCommand(const ColorSet& colors, EntryList& list) {
    DrawSortBox(colors);
    WriteAt(colors, 1, 23, "  Filename   Extension   Path   Date   Size");
    WriteAt(colors, 1, 24, "");
    WriteAt(colors, 65, 24, "<ESC> to exit");
    // AskKey gives one of the choices or Esc, which maps to none.
    if (std::optional<SortField> field = SortFieldOfKey(AskKey("FEPDS"))) {
        WriteAttr(41, 17, std::string("Sort field: ") + FieldName(*field), WindowAttr(colors));
        WriteAttr(41, 18, "Sort order? ", WindowAttr(colors));
        WriteAt(colors, 1, 23, "  Ascending  Descending");
        // Esc here gives no order: the list stays as it was and the box is taken away.
        std::optional<SortOrder> order = SortOrderOfKey(AskKey("AD"));
        WriteAt(colors, 1, 23, "");
        if (order) {
            const char* orderName = *order == SortOrder::Ascending ? "Ascending" : "Descending";
            WriteAttr(41, 18, std::string("Sort order: ") + orderName, WindowAttr(colors));
            ClearMenuLines(colors);
            // 0x80 is the blink bit of a text attribute.
            WriteAttr(50, 20, "Sorting...", WindowAttr(colors) | 0x80);
            // Made just before the sort because its clock starts in the constructor. It is
            // destroyed at the end of this block, so row 24 is blanked before the box goes.
            ShownSortProgress progress(colors);
            SortEntryList(list, *field, *order, progress);
        }
    }
    ClearArea(colors, 39, 15, 80, 21, 0);
}
