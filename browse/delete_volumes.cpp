// Delete-volumes: removes whole volumes from a list window of its own.
#include <string>

#include "browse/browse_state.h"
#include "browse/delete_volumes.h"
#include "browse/entry_list.h"
#include "browse/list_window.h"
#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "platform/terminal/video.h"
#include "settings/defaults.h"
#include "ui/mem_indicator.h"
#include "ui/toolkit.h"

namespace {

constexpr int kWindowCol = 28, kWindowRow = 4;

EntryListPtr ListVolumes(BrowseFlags& browse) {
    return ListEntries(*browse.Settings, browse.Catalog->Root, CountEntries(*browse.Settings, browse.Catalog->Root));
}

// Asks about one volume; returns the answer key, and deletes the volume on Y.
char ConfirmDelete(BrowseFlags& browse, CatalogNode* volume) {
    const ColorSet& colors = browse.Settings->Colors;
    WriteAt(colors, 1, 23, "delete " + volume->Name.str());
    plat::WriteDirect(plat::CursorCol(), plat::CursorRow(), "Confirm? (Y/N)", MenuColors(colors) | 0x80);
    char key = UpCaseChar(GetKey());
    if (key == 'Y') {
        browse.Catalog->Modified = true;
        DeleteVolume(*browse.Catalog, volume);
    }
    return key;
}

}  // namespace

void DeleteVolumes(BrowseFlags& browse, CatalogState& catalog, DefaultsRecord& settings, PrintStateRecord& printing) {
    const ColorSet& colors = settings.Colors;
    UseBrowseSession(browse, catalog, settings, printing);
    EntryListPtr list = ListVolumes(browse);
    if (!list) return;
    long long sel = 1;
    ListRedraw redraw = ListRedraw::Page;
    int last = 0;
    do {
        ShowMemFree(colors);
        WriteAt(colors, 1, 23, "   Delete volume");
        WriteAt(colors, 1, 24, "");
        WriteAt(colors, 65, 24, "<ESC> to exit");
        last = NavigateList(browse, *list, kWindowCol, kWindowRow, viewkey::None, sel, redraw);
        redraw = ListRedraw::Changes;
        if (last == 'D' && sel >= 1) {
            last = static_cast<unsigned char>(ConfirmDelete(browse, (*list)[sel]));
            if (last == 'Y') {
                // The list points at the deleted volume: build it again, and draw the
                // page again with the bar at the same position.
                list.reset();
                list = ListVolumes(browse);
                if (!list) return;
                redraw = ListRedraw::Page;
            }
        }
    } while (last != viewkey::Esc);
}
