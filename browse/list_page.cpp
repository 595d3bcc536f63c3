#include <string>

#include "browse/browse_state.h"
#include "browse/list_window.h"
#include "catalog/catalog_node.h"
#include "platform/terminal/keyboard.h"
#include "ui/box_text.h"
#include "ui/mem_indicator.h"
#include "ui/toolkit.h"

namespace {

constexpr int kLineWidth = 20;   // entry line inside the frame
constexpr int kFrameWidth = 23;  // frame with its two corners

void DrawEntriesLine(const EntryList& list) {
    std::string line = "     Entries: ";
    line += PadLeft(std::to_string(list.Count), 5).view();
    line += "    ";
    WriteAttr(1, 1, line, ScreenColors());
    ShowMemFree();
}

}  // namespace

// Up to 99,999 the number takes five columns. A longer number gives up the blank at
// the end, then the blank after the dot, then the end of the name, so the line never
// reaches the frame.
std::string EntryLineText(long long i, const CatalogNode& entry) {
    std::string number(PadLeft(std::to_string(i), 5).view());
    std::string name(PadRight(entry.Name.view(), 12).view());
    std::string line = number + ". " + name + " ";
    if (line.size() > kLineWidth) line.pop_back();
    if (line.size() > kLineWidth) line = number + "." + name;
    if (line.size() > kLineWidth) line.resize(kLineWidth);
    return line;
}

void DrawEntryLine(const EntryList& list, int c, int r, long long i, std::uint8_t attr) {
    if (i < 1 || i > list.Count) return;
    int row = r + 2 + static_cast<int>((i - 1) % kPageLines);
    WriteAttr(c + 1, row, EntryLineText(i, *list[i]), attr);
}

void DrawListPage(BrowseFlags& browse, const EntryList& list, int c, int r, long long first) {
    DrawEntriesLine(list);
    WriteAttr(c, r + 1, BoxRule("┌", "─", "┐", kFrameWidth - 2), WindowAttr());
    const std::string side = BoxRule("│", " ", "│", kFrameWidth - 2);
    browse.PageUnfinished = false;
    for (int k = 0; k < kPageLines; ++k) {
        WriteAttr(c, r + 2 + k, side, WindowAttr());
        if (first + k <= list.Count) DrawEntryLine(list, c, r, first + k, WindowAttr());
        if (k + 1 < kPageLines && plat::KeyPressed()) {
            // The rest waits for the next look at the screen; the key comes first.
            browse.PageUnfinished = true;
            break;
        }
    }
    WriteAttr(c, r + 14, BoxRule("└", "─", "┘", kFrameWidth - 2), WindowAttr());
}
