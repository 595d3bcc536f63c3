// The Comments command and the two comment-buffer keys of the View screen.
#include "browse/browse_state.h"
#include "browse/info_box.h"
#include "browse/list_window.h"
#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "platform/base/heap.h"
#include "platform/terminal/video.h"
#include "settings/defaults.h"
#include "ui/line_editor.h"
#include "ui/mem_indicator.h"
#include "ui/messages.h"
#include "ui/toolkit.h"

namespace {

constexpr int kCommentLimit = 90;  // above 40: the editor's two-line mode

// A new comment block needs more than its own 81 bytes free.
bool RoomForComment(const ColorSet& colors, const CatalogNode& e) {
    if (e.HasComment() || plat::MemAvail() > plat::kCommentBytes) return true;
    ShowNoMemory(colors);
    return false;
}

// Edits e's comment once; returns what ended the edit.
EditEnd EditOne(BrowseFlags& browse, EntryList& list, int c, int r, long long sel, CatalogNode& e) {
    const ColorSet& colors = browse.Settings->Colors;
    DrawEntryLine(browse, list, c, r, sel, SelectColors(colors));
    browse.Catalog->Modified = true;  // also when the edit is then cancelled
    if (!browse.InfoBox) {
        OpenInfoBox(browse);
        FillInfoBox(browse, list, sel);
    }
    Str80 text;
    if (e.HasComment()) text = e.Comment();
    plat::SetWindow(1, 1, 80, 24);
    plat::GotoXY(35, 11);
    const EditEnd end = EditLine(colors, text, kCommentLimit, WindowAttr(colors));
    if (end == EditEnd::Esc) {
        // the comment stays as it was
    } else if (text.empty() && e.HasComment()) {
        FreeComment(&e);
    } else {
        ShowMemFree(colors);
        SetComment(&e, text.view());
    }
    plat::SetWindow(1, 1, 80, 24);
    return end;
}

}  // namespace

void EditComments(BrowseFlags& browse, EntryList& list, int c, int r, long long& sel) {
    const ColorSet& colors = browse.Settings->Colors;
    if (sel < 1 || sel > list.Count) return;
    CatalogNode* e = list[sel];
    for (;;) {
        if (!RoomForComment(colors, *e)) return;
        const EditEnd end = EditOne(browse, list, c, r, sel, *e);
        if (end != EditEnd::PgUp && end != EditEnd::PgDn) return;
        // At the first or last entry the move is clamped and the same entry comes again.
        NavigateList(browse, list, c, r, end == EditEnd::PgUp ? viewkey::EditUp : viewkey::EditDown, sel);
        ShowSelection(browse, c, r, list, sel);
        if (sel < 1) return;
        e = list[sel];
    }
}

void CopyCommentToBuffer(BrowseFlags& browse, const CatalogNode* entry) { browse.CommentBuffer = CommentText(entry); }

void CopyBufferToComment(BrowseFlags& browse, CatalogNode* entry) {
    const ColorSet& colors = browse.Settings->Colors;
    if (!browse.CommentBuffer.empty()) {
        if (!RoomForComment(colors, *entry)) return;
        SetComment(entry, browse.CommentBuffer.view());
        browse.Catalog->Modified = true;
    } else if (entry->HasComment()) {
        FreeComment(entry);
        browse.Catalog->Modified = true;
    }
}
