// Find and Next-find: the first entry after a position whose name or comment
// matches a mask, or whose free space exceeds an amount.
#include "browse/search.h"
#include "settings/defaults.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "browse/ask_key.h"
#include "browse/browse_state.h"
#include "browse/entry_list.h"
#include "catalog/catalog_node.h"
#include "catalog/long_names.h"
#include "platform/base/cp437.h"
#include "platform/base/cp437_names.h"
#include "platform/base/number_text.h"
#include "platform/terminal/video.h"
#include "reader/long_mask.h"
#include "reader/masks.h"
#include "reader/name_mask.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/toolkit.h"

namespace {

// A cancelled entry is remembered as this text: Next-find skips it, and a repeated
// Size search shows it.
constexpr std::string_view kEscText = "\x1b";

void WaitForEsc(const ColorSet& colors, int col) {
    WriteAt(colors, col, 24, "press <ESC> to continue");
    AskKey("");
}

// The masks of a name search: the 12-character name's, and the long name's (none when
// the catalog holds no long names).
struct NameMasks {
    NameMask dos;
    std::optional<LongMask> wide;
};

// The entry's 12-character name, or its long name.
bool NameHit(const NameMasks& masks, const CatalogNode& e) {
    if (masks.dos.Matches(e.Name)) return true;
    if (!masks.wide) return false;
    const std::string_view name = long_names::Name(&e);
    return !name.empty() && masks.wide->Matches(name);
}

// A long list is searched by several threads at once, each taking a share of it in
// order: this one the first share, keeping the screen current, the others the rest.
// A share after a hit already found is given up.
constexpr long long kShareMin = 1 << 18;
constexpr unsigned kMaxThreads = 8;

// The first entry after start that hit takes, or none (0). hit is called from several
// threads at once: it only reads.
template <typename Hit>
long long FirstHit(EntryList& list, long long start, Hit hit) {
    const auto end = static_cast<long long>(list.Count) + 1;
    const long long count = end - 1 - start;
    const unsigned cores = std::max(1u, std::min(std::thread::hardware_concurrency(), kMaxThreads));
    const auto threads = static_cast<unsigned>(std::clamp<long long>(count / kShareMin, 1, cores));
    const long long share = (count + threads - 1) / threads;
    std::atomic<long long> found{std::numeric_limits<long long>::max()};
    auto scan = [&list, &hit, &found](long long from, long long to, bool pump) {
        for (long long i = from; i < to; ++i) {
            if ((i & 0xFFF) == 0) {
                if (pump) plat::Pump();  // "searching ..." reaches the screen
                if (found.load(std::memory_order_relaxed) < from) return;
            }
            if (hit(*list[i])) {
                long long was = found.load(std::memory_order_relaxed);
                while (i < was && !found.compare_exchange_weak(was, i, std::memory_order_relaxed)) {
                }
                return;
            }
        }
    };
    {
        std::vector<std::jthread> others;
        for (unsigned t = 1; t < threads; ++t) {
            const long long from = start + 1 + t * share;
            try {
                others.emplace_back(scan, from, std::min(from + share, end), false);
            } catch (const std::system_error&) {  // no thread to be had: this one does it
                scan(from, std::min(from + share, end), true);
            }
        }
        scan(start + 1, std::min(start + 1 + share, end), true);
    }
    const long long at = found.load();
    return at == std::numeric_limits<long long>::max() ? 0 : at;
}

long long Search(BrowseFlags& browse, EntryList& list, long long start, SearchKind kind) {
    switch (kind) {
        case SearchKind::Filenames: {
            // Folded once for the whole list; long names are matched with the mask as
            // typed, since the 12-character names' upper-casing drops some accents.
            NameMasks names{NameMask(browse.SearchString.view()), std::nullopt};
            if (long_names::Any()) names.wide.emplace(plat::Cp437ToUtf8(browse.NameMaskTyped.view()));
            return FirstHit(list, start, [&names](const CatalogNode& e) { return NameHit(names, e); });
        }
        case SearchKind::Comments:
            return FirstHit(list, start, [&browse](const CatalogNode& e) {
                Str80 comment = UpperCase(CommentText(&e));
                return WildMatch(comment.view(), browse.SearchString.view());
            });
        case SearchKind::FreeSpace:
            return FirstHit(list, start, [&browse](const CatalogNode& e) {
                return e.Size > browse.FreeSpaceAmount && (e.Attr & kVolumeAttr) != 0;
            });
    }
    return 0;
}

}  // namespace

bool ParseAmount(std::string_view text, double& amount) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    std::size_t last = text.find_last_not_of(' ');
    std::string_view s = text.substr(first, last - first + 1);
    // from_chars takes no leading plus, so one is removed here. "+-5" keeps its plus and is
    // refused, where stripping it would let -5 through.
    if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Stopping short of the end refuses "12x" and "1 2"; isfinite refuses "inf", which from_chars
    // reads without error. amount is written after these tests, so a failure leaves the caller's
    // value alone.
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(value)) return false;
    amount = value;
    return true;
}

long long SearchList(BrowseFlags& browse, EntryList& list, long long start, std::optional<SearchKind> kind) {
    const ColorSet& colors = browse.Settings->Colors;
    browse.LastSearchKind = kind;
    if ((browse.SearchString.empty() && browse.FreeSpaceText.empty()) || browse.SearchString == kEscText) return start;
    if (kind == SearchKind::FreeSpace) browse.SearchString = browse.FreeSpaceText;
    std::string line = "searching ";
    line += kind == SearchKind::Filenames ? "filenames" : "comments";
    line += " for: ";
    line += browse.SearchString.view();
    WriteAt(colors, 1, 23, line);
    WriteAt(colors, 1, 24, "");
    if (!kind) return start;
    if (const long long found = Search(browse, list, start, *kind); found > 0) return found;
    if (kind == SearchKind::FreeSpace) {
        std::string text = "Entry with greater than ";
        text += PadLeft(WholeNumber(browse.FreeSpaceAmount), 8).view();
        text += " bytes free ";
        browse.SearchString = text;
    }
    WriteAt(colors, 1, 23, browse.SearchString.str() + " not found.");
    WaitForEsc(colors, 54);
    return start;
}

long long FindCommand(BrowseFlags& browse, EntryList& list, long long sel) {
    const ColorSet& colors = browse.Settings->Colors;
    WriteAt(colors, 1, 24, "");
    WriteAt(colors, 1, 23, "search Filenames Comments or Size : ");
    char key = AskKey("FCS");
    if (key == key::Esc) return sel;
    if (key == 'F' || key == 'C') {
        SearchKind kind = key == 'F' ? SearchKind::Filenames : SearchKind::Comments;
        WriteAt(colors, 1, 24, "enter search string: ");
        browse.SearchString.clear();
        if (EditLine(colors, browse.SearchString, 39, MenuColors(colors)) == EditEnd::Esc)
            browse.SearchString = kEscText;
        browse.NameMaskTyped = browse.SearchString;
        // Shown as it is compared: a name mask folded as names are.
        browse.SearchString = kind == SearchKind::Filenames ? Str80(plat::names::DosUpper(browse.SearchString.view()))
                                                            : UpperCase(browse.SearchString.view());
        return SearchList(browse, list, 0, kind);
    }
    WriteAt(colors, 1, 24, "enter Free Space required: ");
    browse.FreeSpaceText.clear();
    if (EditLine(colors, browse.FreeSpaceText, 10, MenuColors(colors)) == EditEnd::Esc) browse.FreeSpaceText = kEscText;
    double amount = 0;
    if (ParseAmount(browse.FreeSpaceText.view(), amount)) {
        browse.FreeSpaceAmount = amount;
        return SearchList(browse, list, 0, SearchKind::FreeSpace);
    }
    // Back to the list without a search, on its first entry.
    browse.FreeSpaceAmount = 0;
    WriteAt(colors, 1, 23, "Invalid free space entry");
    WriteAt(colors, 1, 24, "");
    WaitForEsc(colors, 55);
    return 0;
}
