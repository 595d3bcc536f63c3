// The Info box on the right of the View screen (columns 31 to 80, rows 3 to 13) with
// the selected entry's volume, path, size, date and comment; comment editing and the
// comment buffer.
#pragma once

#include "browse/entry_list.h"

struct BrowseFlags;

void OpenInfoBox(BrowseFlags& browse);   // draws the empty box and sets the Info-box flag
void CloseInfoBox(BrowseFlags& browse);  // clears the box's area and the flag
// Shows entry i of list in the box; nothing when i < 1. With long names, its long name
// in the top border and its directory's long path on the Path row, cut from its start.
void FillInfoBox(const BrowseFlags& browse, const EntryList& list, long long i);

// The Comments command: edits the comment of entry sel, moving on with PgUp and PgDn.
// c and r are the list window's column and row.
void EditComments(BrowseFlags& browse, EntryList& list, int c, int r, long long& sel);
// The buffer keys: the entry's comment into the buffer, the buffer into the comment.
void CopyCommentToBuffer(BrowseFlags& browse, const CatalogNode* entry);
void CopyBufferToComment(BrowseFlags& browse, CatalogNode* entry);
