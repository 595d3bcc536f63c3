#include "browse/info_box.h"
#include "settings/defaults.h"

#include "catalog/volume_source.h"
#include "platform/base/cp437.h"

#include <string>

#include "browse/browse_state.h"
#include "browse/long_text.h"
#include "catalog/catalog_node.h"
#include "platform/base/number_text.h"
#include "ui/box_text.h"
#include "ui/toolkit.h"

namespace {

constexpr int kBoxCol = 31;
constexpr int kValueCol = 41;
constexpr int kValueEnd = 79;   // the values' rows are cleared up to here
constexpr int kPartWidth = 37;  // longest volume or path part shown
constexpr int kTitleCol = 34;   // the entry's name in the top border, after a blank
constexpr int kTitleEnd = 79;   // the border's last dash
constexpr int kCommentCol = 35, kCommentRow = 11, kCommentWidth = 40;

std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// Writes text at column 41 of row, cut to the field (a hand-edited catalog may hold
// a size of 21 digits), and blanks the rest of the row up to column 79.
void WriteValue(const ColorSet& colors, int row, std::string_view text) {
    text = text.substr(0, kValueEnd - kValueCol + 1);
    WriteAttr(kValueCol, row, text, WindowAttr(colors));
    int end = kValueCol + static_cast<int>(text.size());
    if (end <= kValueEnd) WriteAttr(end, row, Repeat(' ', kValueEnd - end + 1), WindowAttr(colors));
}

// The volume part ends before the second colon when there are two, else before the
// first (a path-mode volume such as C:\UTIL: holds a drive colon of its own).
void SplitPath(std::string_view p, std::string_view& volume, std::string_view& path) {
    std::size_t colon = p.find(':');
    if (colon != std::string_view::npos) {
        std::size_t second = p.find(':', colon + 1);
        if (second != std::string_view::npos) colon = second;
        volume = p.substr(0, colon);
        path = p.substr(colon + 1);
    } else {
        volume = {};
        path = p;
    }
    volume = volume.substr(0, kPartWidth);
    path = path.substr(0, kPartWidth);
}

// A long path without its volume part and colon, when it begins with them.
std::string AfterVolume(std::string longPath, std::string_view volume) {
    if (longPath.size() > volume.size() && longPath.compare(0, volume.size(), volume) == 0 &&
        longPath[volume.size()] == ':')
        longPath.erase(0, volume.size() + 1);
    return longPath;
}

std::string SizeText(const CatalogNode& e) {
    std::string number(PadLeft(WholeNumber(e.Size), 8).view());
    if ((e.Attr & kDirAttr) == 0) return number + Repeat(' ', 22);
    if (number.find("-1") != std::string::npos) return "    <DIR>                  ";
    return number + "     Free Space";
}

// Month-day-year of a packed DOS date, month and day in two columns.
std::string DateText(std::uint16_t date) {
    std::string month(PadLeft(std::to_string((date % 512) / 32), 2).view());
    std::string day(PadLeft(std::to_string(date % 32), 2).view());
    std::string year(PadLeft(std::to_string(date / 512 + 1980), 4).view());
    return month + "-" + day + "-" + year;
}

}  // namespace

void OpenInfoBox(BrowseFlags& browse) {
    const ColorSet& colors = browse.Settings->Colors;
    WriteAttr(kBoxCol, 3, BoxRule("┌", "─", "┐", 48), WindowAttr(colors));
    WriteAttr(kBoxCol, 4, BoxText("│ Volume:                                        │"), WindowAttr(colors));
    WriteAttr(kBoxCol, 5, BoxText("│ Path  :                                        │"), WindowAttr(colors));
    WriteAttr(kBoxCol, 6, BoxText("│ Size  :                                        │"), WindowAttr(colors));
    WriteAttr(kBoxCol, 7, BoxText("│ Date  :                                        │"), WindowAttr(colors));
    WriteAttr(kBoxCol, 8, BoxRule("└", "─", "┘", 48), WindowAttr(colors));
    WriteAttr(kBoxCol, 10, BoxText("┌─┬ Comments: ───────────────────────────────┬───┐"), WindowAttr(colors));
    const std::string commentRow = BoxText("│░│                                          │░░░│");
    WriteAttr(kBoxCol, 11, commentRow, WindowAttr(colors));
    WriteAttr(kBoxCol, 12, commentRow, WindowAttr(colors));
    WriteAttr(kBoxCol, 13, BoxText("└─┴────────────────────┴─────────────────────┴───┘"), WindowAttr(colors));
    browse.InfoBox = true;
}

void CloseInfoBox(BrowseFlags& browse) {
    const ColorSet& colors = browse.Settings->Colors;
    ClearArea(colors, kBoxCol, 3, 80, 13, 0);
    browse.InfoBox = false;
}

void FillInfoBox(const BrowseFlags& browse, const EntryList& list, long long i) {
    const ColorSet& colors = browse.Settings->Colors;
    if (i < 1 || i > list.Count) return;
    const CatalogNode& e = *list[i];
    std::string_view volume, path;
    SplitPath(ParentPath(e), volume, path);
    std::string longPath;
    if (browse.LongNames) {
        // The border up to its corner: a long name, cut, and the dashes after it.
        const std::string name = " " + CutEnd(ShownLongName(e), kTitleEnd - kTitleCol - 1);
        WriteAttr(kTitleCol, 3, name + BoxRule("", "─", "", kTitleEnd - kTitleCol + 1 - static_cast<int>(name.size())),
                  WindowAttr(colors));
        if (const CatalogNode* dir = e.Parent(); dir != nullptr && dir->Name.empty()) {
            longPath = CutStart(AfterVolume(ShownLongDirectory(e, *dir), volume), kValueEnd - kValueCol + 1);
            path = longPath;
        }
    } else {
        // The dashes wipe out the end of a longer name shown before.
        WriteAttr(kTitleCol, 3, " " + e.Name.str() + BoxRule("", "─", "", 12), WindowAttr(colors));
    }
    // A volume's Path row shows where add read it from, cut from the left.
    std::string source;
    if ((e.Attr & kVolumeIdAttr) != 0)
        if (const std::optional<VolumeSource> from = SourceOf(&e)) {
            source = plat::Utf8ToCp437(from->given);
            if (source.size() > kPartWidth) source.erase(0, source.size() - kPartWidth);
            path = source;
        }
    WriteValue(colors, 4, volume);
    WriteValue(colors, 5, path);
    WriteValue(colors, 6, SizeText(e));
    WriteAttr(kValueCol, 7, (e.Attr & kDirAttr) ? Repeat(' ', 26) : DateText(e.Date), WindowAttr(colors));

    for (int row = kCommentRow; row <= kCommentRow + 1; ++row)
        WriteAttr(kCommentCol, row, Repeat(' ', kCommentWidth), WindowAttr(colors));
    if (e.HasComment()) {
        std::string_view text = e.Comment();
        WriteAttr(kCommentCol, kCommentRow, text.substr(0, kCommentWidth), WindowAttr(colors));
        if (text.size() > kCommentWidth)
            WriteAttr(kCommentCol, kCommentRow + 1, text.substr(kCommentWidth), WindowAttr(colors));
    }
}
