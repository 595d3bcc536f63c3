// The View command of the main menu: the whole catalog as one list.
#include "browse/view_catalog.h"
#include "browse/browse_state.h"
#include "browse/entry_list.h"
#include "browse/list_window.h"
#include "browse/sort.h"
#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "settings/defaults.h"
#include "ui/toolkit.h"

namespace {

// Frees the entries marked during this View; every entry a child list could have
// shown is also in the whole-catalog list.
void PurgeMarked(BrowseFlags& browse, EntryList& list) {
    // With nothing marked, the catalog keeps its Modified state, so merely looking at the list
    // causes no offer to save.
    if (!browse.DeletesPending) return;
    // Entries are numbered from 1, so Count itself is a valid index.
    for (std::int64_t i = 1; i <= list.Count; ++i)
        if (IsMarked(list[i])) DeleteSubtree(list[i]);
    browse.DeletesPending = false;
    browse.Catalog->Modified = true;
}

}  // namespace

void ViewCatalog(BrowseFlags& browse, CatalogState& catalog, DefaultsRecord& settings, PrintStateRecord& printing) {
    const ColorSet& colors = settings.Colors;
    UseBrowseSession(browse, catalog, settings, printing);
    ClearMenuLines(colors);
    const bool masks = browse.Settings->IncludeSwitch || browse.Settings->ExcludeSwitch;
    if (masks) {
        WriteAt(colors, 23, 23, "THIS WILL TAKE A MOMENT DUE TO MASKS.");
        WriteAt(colors, 23, 24, "  BUILDING LIST ...          ");
        // The line above starts at column 23, so its third dot stands at column 41. This text
        // covers that dot, and the sorting message follows at column 46.
        if (browse.Settings->AutoSort) WriteAt(colors, 41, 24, "and,");
    }
    EntryListPtr list = ListWholeCatalog(*browse.Settings, browse.Catalog->Root);
    // No list means nothing was shown or marked. The command ends at once with its messages
    // standing and the browse flags as they were.
    if (!list) return;
    if (browse.Settings->AutoSort) {
        WriteAt(colors, 46, 24, "SORTING FILES.");
        ShownSortProgress progress(colors);
        // Sorts only the list; the nodes in the tree stay where they are.
        SortEntryList(*list, SortField::Filename, SortOrder::Ascending, progress);
    } else {
        WriteAt(colors, 23, 23, " BUILDING LIST OF FILES ");
    }
    BrowseList(browse, *list, 1);
    WriteAt(colors, 1, 23, "");
    WriteAt(colors, 30, 23, "...deleting files...");
    WriteAt(colors, 1, 24, "");
    // Must come before the list is released, because the marks are looked up through it.
    PurgeMarked(browse, *list);
    list.reset();
    browse.InfoBox = false;
    browse.LongNames = false;
}
