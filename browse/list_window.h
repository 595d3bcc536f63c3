// The list window of the View screen and of Delete-volumes: a framed window of
// twelve numbered entry lines at column c, row r, with a selection bar.
#pragma once

#include <string>
#include <string_view>

#include "browse/entry_list.h"
#include "ui/keys.h"

struct BrowseFlags;

constexpr int kPageLines = 12;
constexpr int kMaxLevel = 7;  // deepest nesting of list windows

// Key codes as the View screen sees them: a character, or an extended key's scan code
// plus 128 (F9 195, F10 196, Left 203, Right 205). 1 and 2 are the line editor's PgUp
// and PgDn, taken as Up and Down.
namespace viewkey {
constexpr int None = 0, EditUp = key::CtrlA, EditDown = key::CtrlB, Esc = key::Esc;
constexpr int F9 = 195, F10 = 196, Left = 203, Right = 205;
}  // namespace viewkey

// What the list window draws when it comes back: the lines the selection's move
// changed, or the whole page (another window covered it, or the list changed).
enum class ListRedraw { Changes, Page };

// Runs the View screen for list at nesting level (1 to 7) until Esc.
void BrowseList(BrowseFlags& browse, EntryList& list, int level);

// Moves the selection with the movement keys until another key comes, and returns
// that key upper-cased. Key 1 or 2 is performed first instead of reading one.
int NavigateList(BrowseFlags& browse, EntryList& list, int c, int r, int key, long long& sel,
                 ListRedraw redraw = ListRedraw::Changes);
// Keeps sel off marked entries and inside the list, and brings the screen up to date:
// the page when it changed (or was left unfinished), the Info box, the bar.
void ShowSelection(BrowseFlags& browse, int c, int r, EntryList& list, long long& sel);

// The window's width with its frame at column c (and row c): 23, or with long names
// shown as far as the Info box, if shown, and the memory display leave room.
int ListWindowWidth(const BrowseFlags& browse, int c);
// The Entries line, the frame and the twelve lines from first; stops drawing lines
// as soon as a key is waiting. With long names, the top frame shows the long path of
// the directory listed.
void DrawListPage(BrowseFlags& browse, const EntryList& list, int c, int r, long long first);
// The entry line of position i in attr; nothing outside 1 to Count.
void DrawEntryLine(const BrowseFlags& browse, const EntryList& list, int c, int r, long long i, std::uint8_t attr);
// The 20 characters of an entry line: number, ". ", name, blank.
std::string EntryLineText(long long i, const CatalogNode& entry);
// The same with a name (CP437) of nameWidth characters.
std::string EntryLineText(long long i, std::string_view name, int nameWidth);
