// Sorting an entry list in place on Filename, Extension, Path, Date or Size.
#include "browse/sort.h"

#include <string>
#include <string_view>
#include <utility>

#include "browse/ask_key.h"
#include "browse/entry_list.h"
#include "catalog/catalog_node.h"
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

bool NameGreater(const CatalogNode& x, const CatalogNode& y) { return CompareText(x.Name, y.Name) > 0; }

}  // namespace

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
    if (order == SortOrder::Descending) std::swap(x, y);
    switch (field) {
        case SortField::Filename: return NameGreater(*x, *y);
        case SortField::Extension: {
            int k = CompareText(Extension(*x), Extension(*y));
            return k > 0 || (k == 0 && NameGreater(*x, *y));
        }
        case SortField::Path: return CompareJoined(ParentPath(*x), x->Name, ParentPath(*y), y->Name) > 0;
        case SortField::Date: return x->Date > y->Date || (x->Date == y->Date && NameGreater(*x, *y));
        case SortField::Size: return x->Size > y->Size || (x->Size == y->Size && NameGreater(*x, *y));
    }
    return false;
}

// A Shell sort with the gaps n div 2, n div 4, ..., 1 and exchanges: entries with
// equal keys end in the order this gives, which users see.
void SortEntryList(EntryList& list, SortField field, SortOrder order) {
    const std::int64_t n = list.Count;
    for (std::int64_t gap = n / 2; gap > 0; gap /= 2) {
        for (std::int64_t i = 1; i <= n - gap; ++i) {
            if ((i & 0xFFF) == 0) plat::Pump();  // "Sorting..." reaches the screen
            if (!EntryGreater(list[i], list[i + gap], field, order)) continue;
            std::int64_t j = i;
            do {
                std::swap(list[j], list[j + gap]);
                j -= gap;
            } while (j >= 1 && EntryGreater(list[j], list[j + gap], field, order));
        }
    }
}

namespace {

void DrawSortBox() {
    const std::string blank = BoxRule("│", " ", "│", 30);
    WriteAttr(39, 15, BoxText("┌──────────── Sort ────────────┐"), WindowAttr());
    WriteAttr(39, 16, blank, WindowAttr());
    WriteAttr(39, 17, BoxText("│ Sort on which field?         │"), WindowAttr());
    for (int row = 18; row <= 20; ++row) WriteAttr(39, row, blank, WindowAttr());
    WriteAttr(39, 21, BoxRule("└", "─", "┘", 30), WindowAttr());
}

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

void SortCommand(EntryList& list) {
    DrawSortBox();
    WriteAt(1, 23, "  Filename   Extension   Path   Date   Size");
    WriteAt(1, 24, "");
    WriteAt(65, 24, "<ESC> to exit");
    // AskKey gives one of the choices or Esc, which maps to none.
    if (std::optional<SortField> field = SortFieldOfKey(AskKey("FEPDS"))) {
        WriteAttr(41, 17, std::string("Sort field: ") + FieldName(*field), WindowAttr());
        WriteAttr(41, 18, "Sort order? ", WindowAttr());
        WriteAt(1, 23, "  Ascending  Descending");
        std::optional<SortOrder> order = SortOrderOfKey(AskKey("AD"));
        WriteAt(1, 23, "");
        if (order) {
            const char* orderName = *order == SortOrder::Ascending ? "Ascending" : "Descending";
            WriteAttr(41, 18, std::string("Sort order: ") + orderName, WindowAttr());
            ClearMenuLines();
            WriteAttr(50, 20, "Sorting...", WindowAttr() | 0x80);
            SortEntryList(list, *field, *order);
        }
    }
    ClearArea(39, 15, 80, 21, 0);
}
