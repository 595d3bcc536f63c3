// Find and Next-find: the first entry after a position whose name or comment
// matches a mask, or whose free space exceeds an amount.
#include "browse/search.h"

#include <charconv>
#include <cmath>
#include <string>

#include "browse/ask_key.h"
#include "browse/browse_state.h"
#include "browse/entry_list.h"
#include "catalog/catalog_node.h"
#include "platform/cp437_names.h"
#include "platform/video.h"
#include "reader/masks.h"
#include "reader/name_mask.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/number_text.h"
#include "ui/toolkit.h"

namespace {

// A cancelled entry is remembered as this text: Next-find skips it, and a repeated
// Size search shows it.
constexpr std::string_view kEscText = "\x1b";

void WaitForEsc(int col) {
    WriteAt(col, 24, "press <ESC> to continue");
    AskKey("");
}

bool Hit(const CatalogNode& e, SearchKind kind) {
    switch (kind) {
        case SearchKind::Filenames: return NameMatches(e.Name.view(), Browse.SearchString.view());
        case SearchKind::Comments: {
            Str80 comment = UpperCase(CommentText(&e));
            return WildMatch(comment.view(), Browse.SearchString.view());
        }
        case SearchKind::FreeSpace: return e.Size > Browse.FreeSpaceAmount && (e.Attr & kVolumeAttr) != 0;
    }
    return false;
}

}  // namespace

bool ParseAmount(std::string_view text, double& amount) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    std::size_t last = text.find_last_not_of(' ');
    std::string_view s = text.substr(first, last - first + 1);
    if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(value)) return false;
    amount = value;
    return true;
}

long long SearchList(EntryList& list, long long start, std::optional<SearchKind> kind) {
    Browse.LastSearchKind = kind;
    if ((Browse.SearchString.empty() && Browse.FreeSpaceText.empty()) || Browse.SearchString == kEscText) return start;
    if (kind == SearchKind::FreeSpace) Browse.SearchString = Browse.FreeSpaceText;
    std::string line = "searching ";
    line += kind == SearchKind::Filenames ? "filenames" : "comments";
    line += " for: ";
    line += Browse.SearchString.view();
    WriteAt(1, 23, line);
    WriteAt(1, 24, "");
    if (!kind) return start;
    for (long long i = start + 1; i <= list.Count; ++i) {
        if ((i & 0xFFF) == 0) plat::Pump();  // "searching ..." reaches the screen
        if (Hit(*list[i], *kind)) return i;
    }
    if (kind == SearchKind::FreeSpace) {
        std::string text = "Entry with greater than ";
        text += PadLeft(WholeNumber(Browse.FreeSpaceAmount), 8).view();
        text += " bytes free ";
        Browse.SearchString = text;
    }
    WriteAt(1, 23, Browse.SearchString.str() + " not found.");
    WaitForEsc(54);
    return start;
}

long long FindCommand(EntryList& list, long long sel) {
    WriteAt(1, 24, "");
    WriteAt(1, 23, "search Filenames Comments or Size : ");
    char key = AskKey("FCS");
    if (key == key::Esc) return sel;
    if (key == 'F' || key == 'C') {
        SearchKind kind = key == 'F' ? SearchKind::Filenames : SearchKind::Comments;
        WriteAt(1, 24, "enter search string: ");
        Browse.SearchString.clear();
        if (EditLine(Browse.SearchString, 39, MenuColors()) == EditEnd::Esc) Browse.SearchString = kEscText;
        // Shown as it is compared: a name mask folded as names are.
        Browse.SearchString = kind == SearchKind::Filenames ? Str80(plat::names::DosUpper(Browse.SearchString.view()))
                                                            : UpperCase(Browse.SearchString.view());
        return SearchList(list, 0, kind);
    }
    WriteAt(1, 24, "enter Free Space required: ");
    Browse.FreeSpaceText.clear();
    if (EditLine(Browse.FreeSpaceText, 10, MenuColors()) == EditEnd::Esc) Browse.FreeSpaceText = kEscText;
    double amount = 0;
    if (ParseAmount(Browse.FreeSpaceText.view(), amount)) {
        Browse.FreeSpaceAmount = amount;
        return SearchList(list, 0, SearchKind::FreeSpace);
    }
    // Back to the list without a search, on its first entry.
    Browse.FreeSpaceAmount = 0;
    WriteAt(1, 23, "Invalid free space entry");
    WriteAt(1, 24, "");
    WaitForEsc(55);
    return 0;
}
