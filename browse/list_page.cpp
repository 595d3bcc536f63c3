#include <algorithm>
#include <string>

#include "browse/browse_state.h"
#include "browse/list_window.h"
#include "browse/long_text.h"
#include "catalog/catalog_node.h"
#include "platform/terminal/keyboard.h"
#include "settings/defaults.h"
#include "ui/box_text.h"
#include "ui/mem_indicator.h"
#include "ui/toolkit.h"

namespace {

constexpr int kFrameWidth = 23;  // frame with its two corners
constexpr int kNameWidth = 12;
constexpr int kInfoBoxCol = 31;           // the Info box's first column
constexpr int kMemRow = 2, kMemCol = 60;  // the memory display
constexpr int kLineExtra = 8;             // an entry line's number, ". " and blank
constexpr int kMarginExtra = 3;           // the blank column after the line and the two sides of the frame

void DrawEntriesLine(const ColorSet& colors, const EntryList& list) {
    std::string line = "     Entries: ";
    line += PadLeft(std::to_string(list.Count), 5).view();
    line += "    ";
    WriteAttr(1, 1, line, ScreenColors(colors));
    ShowMemFree(colors);
}

// The top frame; with long names, the long path of the directory listed in it, cut
// from its start.
std::string TopFrame(const BrowseFlags& browse, int width, const CatalogNode* listed) {
    std::string top = BoxRule("┌", "─", "┐", width - 2);
    if (!browse.LongNames || listed == nullptr || width < 8) return top;
    const std::string path = ShownLongPath(*listed);
    if (path.empty()) return top;  // the volumes
    const std::string title = " " + CutStart(path, static_cast<std::size_t>(width - 6)) + " ";
    return top.replace(2, title.size(), title);
}

}  // namespace

int ListWindowWidth(const BrowseFlags& browse, int c) {
    if (!browse.LongNames) return kFrameWidth;
    // The top frame of the first level shares its row with the memory display.
    const int edge = browse.InfoBox ? kInfoBoxCol - 1 : c + 1 == kMemRow ? kMemCol - 1 : 80;
    return std::max(kFrameWidth, edge - c + 1);
}

// Up to 99,999 the number takes five columns. A longer number gives up the blank at
// the end, then the blank after the dot, then the end of the name, so the line never
// reaches the frame.
std::string EntryLineText(long long i, std::string_view name, int nameWidth) {
    const auto width = static_cast<std::size_t>(nameWidth);
    const std::size_t lineWidth = width + kLineExtra;
    std::string number(PadLeft(std::to_string(i), 5).view());
    std::string padded(name.substr(0, width));
    padded.resize(width, ' ');
    std::string line = number + ". " + padded + " ";
    if (line.size() > lineWidth) line.pop_back();
    if (line.size() > lineWidth) line = number + "." + padded;
    if (line.size() > lineWidth) line.resize(lineWidth);
    return line;
}

std::string EntryLineText(long long i, const CatalogNode& entry) {
    return EntryLineText(i, entry.Name.view(), kNameWidth);
}

void DrawEntryLine(const BrowseFlags& browse, const EntryList& list, int c, int r, long long i, std::uint8_t attr) {
    if (i < 1 || i > list.Count) return;
    int row = r + 2 + static_cast<int>((i - 1) % kPageLines);
    if (!browse.LongNames) {
        WriteAttr(c + 1, row, EntryLineText(i, *list[i]), attr);
        return;
    }
    const int nameWidth = ListWindowWidth(browse, c) - kLineExtra - kMarginExtra;
    const std::string name = CutEnd(ShownLongName(*list[i]), static_cast<std::size_t>(nameWidth));
    WriteAttr(c + 1, row, EntryLineText(i, name, nameWidth), attr);
}

void DrawListPage(BrowseFlags& browse, const EntryList& list, int c, int r, long long first) {
    const ColorSet& colors = browse.Settings->Colors;
    const int width = ListWindowWidth(browse, c);
    DrawEntriesLine(colors, list);
    WriteAttr(c, r + 1, TopFrame(browse, width, list.Dir), WindowAttr(colors));
    const std::string side = BoxRule("│", " ", "│", width - 2);
    browse.PageUnfinished = false;
    for (int k = 0; k < kPageLines; ++k) {
        WriteAttr(c, r + 2 + k, side, WindowAttr(colors));
        if (first + k <= list.Count) DrawEntryLine(browse, list, c, r, first + k, WindowAttr(colors));
        if (k + 1 < kPageLines && plat::KeyPressed()) {
            // The rest waits for the next look at the screen; the key comes first.
            browse.PageUnfinished = true;
            break;
        }
    }
    WriteAttr(c, r + 14, BoxRule("└", "─", "┘", width - 2), WindowAttr(colors));
}
