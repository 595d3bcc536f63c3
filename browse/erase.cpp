// Erase-entry: marks an entry deleted; the View command frees it at its end.
#include <string>

#include "browse/ask_key.h"
#include "browse/browse_state.h"
#include "browse/entry_list.h"
#include "browse/erase.h"
#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "catalog/long_names.h"
#include "platform/terminal/video.h"
#include "settings/defaults.h"
#include "ui/palette.h"
#include "ui/toolkit.h"

void EraseEntry(BrowseFlags& browse, CatalogNode* entry) {
    const ColorSet& colors = browse.Settings->Colors;
    // Subdirectory entries and volumes cannot be erased.
    if (entry == nullptr || (entry->Attr & kDirAttr) != 0) return;
    WriteAt(colors, 1, 24, "");
    WriteAt(colors, 1, 23, " Delete " + entry->Name.str() + ", confirm ? : ");
    plat::WriteDirect(plat::CursorCol(), plat::CursorRow(), "(Y/N)",
                      Attr(Color(colors, MenuBackground), Color(colors, WindowText)) | 0x80);
    if (AskKey("YN") != 'Y') return;
    entry->MarkErased();
    long_names::Drop(entry);  // the file is gone from the catalog, and its names with it
    entry->Name = kDeletedName;
    entry->Size = 0;
    entry->Date = 0;
    browse.DeletesPending = true;
    browse.Catalog->Modified = true;
}
