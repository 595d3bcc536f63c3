#include <chrono>

#include "archive/archive_kind.h"
#include "archive/entered_name.h"
#include "browse/browse_state.h"
#include "browse/dos_shell.h"
#include "browse/erase.h"
#include "browse/info_box.h"
#include "browse/list_window.h"
#include "browse/search.h"
#include "browse/sort.h"
#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "catalog/long_names.h"
#include "catalog_dialogs/catalog_commands.h"
#include "platform/terminal/keyboard.h"
#include "print/print.h"
#include "print_box/print_box.h"
#include "settings/defaults.h"
#include "ui/messages.h"
#include "ui/toolkit.h"

namespace {

// First position of the page that holds pos. With 12 lines a page, 12 gives 1 and 13 gives 13; 0
// gives 1 too, since -1 / 12 truncates to 0.
long long PageStart(long long pos) { return ((pos - 1) / kPageLines) * kPageLines + 1; }

// The scan codes of Home, Up, PgUp, End, Down and PgDn.
bool IsMovementCode(int key) {
    using namespace plat::scan;
    return key == Home || key == Up || key == PgUp || key == End || key == Down || key == PgDn;
}

// False outside the list, so the loops that step over marked entries stop at either end.
bool MarkedAt(const EntryList& list, long long i) { return i >= 1 && i <= list.Count && IsMarked(list[i]); }

void WriteMenu(const ColorSet& colors) {
    WriteAt(colors, 1, 23, "  Info  Comments  Display-dir  Find  Print  Os-shell  Erase-entry  Long-names");
    WriteAt(colors, 1, 24, "  Sort  Write     Volume-list  Next-find    buffer \x1b\x1a comments");
    WriteAt(colors, 67, 24, "<ESC> to exit");
}

// Browses a child list one level deeper; this level's page is to be drawn again
// when the child's window was shown.
ListRedraw BrowseChild(BrowseFlags& browse, const CatalogNode* node, int level) {
    const ColorSet& colors = browse.Settings->Colors;
    std::int64_t n = CountEntries(*browse.Settings, node);
    if (!ListFits(n)) {
        ShowError(colors, "TOO LITTLE MEMORY FOR THIS OPERATION");
        return ListRedraw::Changes;
    }
    EntryListPtr child = ListEntries(*browse.Settings, node, n);
    if (!child) return ListRedraw::Changes;
    BrowseList(browse, *child, level + 1);
    return ListRedraw::Page;
}

// A directory, an archive of any kind or an image (an entered member, in any case):
// all are entered.
bool HoldsEntries(const CatalogNode& e) {
    return (e.Attr & kDirAttr) != 0 || arch::ArchiveKindOf(e.Name.view()) != nullptr ||
           arch::EnteredAsOf(e.Name.view()).has_value() || arch::IsSheetName(e.Name.view());
}

// The directory node of a directory or archive entry whose DOS path is longer than a
// path text: the texts are cut to 80 characters, and the nodes deeper down share the
// cut text, so the node is the one whose whole path it is.
CatalogNode* DeepDirNode(const CatalogNode& e) {
    const CatalogNode* dir = e.Parent();
    const CatalogNode* volume = dir != nullptr ? dir->Parent() : nullptr;
    if (volume == nullptr) return nullptr;
    std::string whole(DosPathOf(*dir));
    whole += '\\';
    whole += e.Name.view();
    for (CatalogNode* d = volume->Child(); d != nullptr; d = d->Next())
        if (d->Name.empty() && DosPathOf(*d) == whole) return d;
    return nullptr;
}

ListRedraw DisplayDir(BrowseFlags& browse, const CatalogNode& e, int level) {
    const ColorSet& colors = browse.Settings->Colors;
    if (!HoldsEntries(e) || level >= kMaxLevel) return ListRedraw::Changes;
    Str80 path;
    CatalogNode* node = nullptr;
    if (e.Attr & kVolumeIdAttr) {
        path = e.Name;
    } else {
        path = ParentPath(e);
        path += "\\";
        path += e.Name.view();
        // Without the whole paths (a catalog read without its companion) the cut text
        // is all there is to go by.
        if (ParentPath(e).size() + 1 + e.Name.size() > Str80::capacity) node = DeepDirNode(e);
    }
    if (node == nullptr) node = FindDirNode(browse.Catalog->Root, path.view());
    if (node == nullptr) {
        ShowError(colors, "NO FILES CATALOGED HERE");
        return ListRedraw::Changes;
    }
    return BrowseChild(browse, node, level);
}

// With long names the list window's width follows the Info box and the key L: when
// either changes, the windows of every level and the box are taken off the screen, and
// the box (if shown) and this level's page drawn anew; the levels below draw their
// pages again when they come back.
void ClearForNewWidth(BrowseFlags& browse) {
    const ColorSet& colors = browse.Settings->Colors;
    ClearArea(colors, 1, 2, 80, kMaxLevel + 15, 0);
    if (browse.InfoBox) OpenInfoBox(browse);
}

ListRedraw ToggleInfoBox(BrowseFlags& browse) {
    if (browse.InfoBox)
        CloseInfoBox(browse);
    else
        OpenInfoBox(browse);
    if (!browse.LongNames) return ListRedraw::Changes;
    ClearForNewWidth(browse);
    return ListRedraw::Page;
}

ListRedraw ToggleLongNames(BrowseFlags& browse) {
    browse.LongNames = !browse.LongNames;
    ClearForNewWidth(browse);
    return ListRedraw::Page;
}

// The Comments command opens the Info box if it is not shown; with long names the
// window first narrows for it.
void Comments(BrowseFlags& browse, EntryList& list, int level, long long& sel) {
    if (browse.LongNames && !browse.InfoBox) {
        ToggleInfoBox(browse);
        browse.LastShown.reset();
        ShowSelection(browse, level, level, list, sel);
    }
    EditComments(browse, list, level, level, sel);
}

// The dialogs of Print and Write, and the DOS shell's return, clear parts of a wide
// window: its page is drawn again.
ListRedraw OverDialog(const BrowseFlags& browse) { return browse.LongNames ? ListRedraw::Page : ListRedraw::Changes; }

// One command of the View screen; current is the selected entry or nil.
ListRedraw RunCommand(BrowseFlags& browse, int key, EntryList& list, int level, long long& sel, CatalogNode* current) {
    const ColorSet& colors = browse.Settings->Colors;
    switch (key) {
        case 'I': return ToggleInfoBox(browse);
        case 'C':
            if (current) Comments(browse, list, level, sel);
            break;
        case 'L': return ToggleLongNames(browse);
        case 'D':
            if (current) return DisplayDir(browse, *current, level);
            break;
        case 'F': sel = FindCommand(browse, list, sel); break;
        case 'P':
            if (!plat::KeyPressed())
                PrintCommand(colors, *browse.Printing, list, 40, 15, browse.Catalog->Name.view(),
                             browse.Settings->PrintSet);
            return OverDialog(browse);
        case 'O': DosShell(colors); return OverDialog(browse);
        case 'E':
            if (current) {
                EraseEntry(browse, current);
                DrawEntryLine(browse, list, level, level, sel, WindowAttr(colors));
            }
            break;
        case 'S': SortCommand(colors, list); return ListRedraw::Page;
        case 'W': WriteCatalog(colors, *browse.Catalog, 32, 15); return OverDialog(browse);
        case 'V':
            if (level < kMaxLevel) return BrowseChild(browse, browse.Catalog->Root, level);
            break;
        case 'N': sel = SearchList(browse, list, sel, browse.LastSearchKind); break;
        case ',':
        case '<':
        case viewkey::F9:
        case viewkey::Left:
            if (current) CopyCommentToBuffer(browse, current);
            break;
        case '.':
        case '>':
        case viewkey::F10:
        case viewkey::Right:
            if (current) CopyBufferToComment(browse, current);
            break;
        default: break;
    }
    return ListRedraw::Changes;
}

// A held key repeats faster than this.
constexpr std::chrono::milliseconds kRepeatGap{50};

// GetKey, except that when the keys it drops as type-ahead were what cut the page
// short, the page is finished instead of waiting half drawn for the next key: unless
// a key follows at once (a held key still repeating), which then is no type-ahead
// and moves on without a page drawn in vain.
char GetKeyFinishingPage(BrowseFlags& browse, EntryList& list, int c, int r, long long& sel) {
    auto dropTypeAhead = [] {
        while (plat::KeyPressed()) plat::ReadKey();
    };
    dropTypeAhead();
    while (browse.PageUnfinished) {
        // Leaving here keeps PageUnfinished set, so the next ShowSelection draws the page even if
        // the bar stays within it.
        if (plat::KeyComesWithin(kRepeatGap)) break;
        // This drawing can be cut short by a new key as well, which is then dropped, hence the
        // loop.
        ShowSelection(browse, c, r, list, sel);
        dropTypeAhead();
    }
    return plat::ReadKey();
}

}  // namespace

void ShowSelection(BrowseFlags& browse, int c, int r, EntryList& list, long long& sel) {
    const ColorSet& colors = browse.Settings->Colors;
    if (sel < 1) sel = 1;
    if (sel > list.Count) sel = list.Count;
    while (sel < list.Count && MarkedAt(list, sel)) ++sel;
    while (sel > 0 && MarkedAt(list, sel)) --sel;
    if (!browse.LastShown || PageStart(sel) != PageStart(*browse.LastShown) || browse.PageUnfinished)
        DrawListPage(browse, list, c, r, PageStart(sel));
    if (browse.InfoBox) FillInfoBox(browse, list, sel);
    DrawEntryLine(browse, list, c, r, sel, SelectColors(colors));
    browse.LastShown = sel;
}

int NavigateList(BrowseFlags& browse, EntryList& list, int c, int r, int key, long long& sel, ListRedraw redraw) {
    const ColorSet& colors = browse.Settings->Colors;
    if (redraw == ListRedraw::Page) browse.LastShown.reset();
    for (;;) {
        ShowSelection(browse, c, r, list, sel);
        bool extended = false;
        if (key != viewkey::EditUp && key != viewkey::EditDown) {
            key = static_cast<unsigned char>(GetKeyFinishingPage(browse, list, c, r, sel));
            if (key == 0 && plat::KeyPressed()) {
                key = static_cast<unsigned char>(plat::ReadKey());
                extended = true;
            }
        }
        if (extended || key == viewkey::EditUp || key == viewkey::EditDown) {
            using namespace plat::scan;
            if (extended && key == Home) {
                sel = 1;
            } else if ((extended && key == Up) || key == viewkey::EditUp) {
                do --sel;
                while (sel >= 1 && MarkedAt(list, sel));
            } else if (extended && key == PgUp) {
                sel -= kPageLines;
                while (sel > 0 && MarkedAt(list, sel)) --sel;
            } else if (extended && key == End) {
                sel = list.Count;
            } else if ((extended && key == Down) || key == viewkey::EditDown) {
                ++sel;
            } else if (extended && key == PgDn) {
                sel += kPageLines;
            } else if (extended) {
                key = (key + 128) & 0xFF;
            }
            if (extended && IsMovementCode(key)) key = 0;
        }
        DrawEntryLine(browse, list, c, r, *browse.LastShown, WindowAttr(colors));  // ShowSelection set it
        if (key != 0) return static_cast<unsigned char>(UpCaseChar(static_cast<char>(key)));
    }
}

void BrowseList(BrowseFlags& browse, EntryList& list, int level) {
    const ColorSet& colors = browse.Settings->Colors;
    long long sel = 1;
    ListRedraw redraw = ListRedraw::Page;
    for (;;) {
        WriteMenu(colors);
        int key = NavigateList(browse, list, level, level, viewkey::None, sel, redraw);
        if (key == viewkey::Esc) break;
        CatalogNode* current = sel >= 1 ? list[sel] : nullptr;
        redraw = RunCommand(browse, key, list, level, sel, current);
    }
    ClearArea(colors, level, level + 1, level + ListWindowWidth(browse, level) - 1, level + 15, 0);
}
