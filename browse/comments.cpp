// The Comments command and the two comment-buffer keys of the View screen.
#include "app/app_state.h"
#include "app/mem_indicator.h"
#include "browse/info_box.h"
#include "browse/list_window.h"
#include "catalog/catalog_node.h"
#include "platform/heap.h"
#include "platform/video.h"
#include "ui/line_editor.h"
#include "ui/messages.h"
#include "ui/toolkit.h"

namespace {

constexpr int kCommentLimit = 90;  // above 40: the editor's two-line mode

// A new comment block needs more than its own 81 bytes free.
bool RoomForComment(const CatalogNode& e) {
    if (e.HasComment() || plat::MemAvail() > plat::kCommentBytes) return true;
    ShowNoMemory();
    return false;
}

// Edits e's comment once; returns the key that ended the edit.
char EditOne(EntryList& list, int c, int r, long long sel, CatalogNode& e) {
    CurrentAttr = SelectColors();
    DrawEntryLine(list, c, r, sel);
    App.Modified = true;  // also when the edit is then cancelled
    if (!Browse.InfoBox) {
        OpenInfoBox();
        FillInfoBox(list, sel);
    }
    Str80 text;
    if (e.HasComment()) text = e.Comment();
    CurrentAttr = WindowAttr();
    plat::SetWindow(1, 1, 80, 24);
    plat::GotoXY(35, 11);
    EditLine(text, kCommentLimit);
    if (text.empty() && e.HasComment()) {
        FreeComment(&e);
    } else if (EditKey != 27) {
        ShowMemFree();
        SetComment(&e, text.view());
    }
    plat::SetWindow(1, 1, 80, 24);
    return EditKey;
}

}  // namespace

void EditComments(EntryList& list, int c, int r, long long& sel) {
    if (sel < 1 || sel > list.Count) return;
    CatalogNode* e = list[sel];
    for (;;) {
        if (!RoomForComment(*e)) return;
        char key = EditOne(list, c, r, sel, *e);
        if (key != viewkey::EditUp && key != viewkey::EditDown) return;
        // At the first or last entry the move is clamped and the same entry comes again.
        NavigateList(list, c, r, key, sel);
        ShowSelection(c, r, list, sel);
        if (sel < 1) return;
        e = list[sel];
    }
}

void CopyCommentToBuffer(const CatalogNode* entry) {
    Names.CommentBuffer = CommentText(entry);
}

void CopyBufferToComment(CatalogNode* entry) {
    if (!Names.CommentBuffer.empty()) {
        if (!RoomForComment(*entry)) return;
        SetComment(entry, Names.CommentBuffer.view());
        App.Modified = true;
    } else if (entry->HasComment()) {
        FreeComment(entry);
        App.Modified = true;
    }
}
