// The catalog listing: one line per entry of the list, laid out by the print layout,
// with a four-line header on every page.
#include <algorithm>
#include <cstdio>

#include "catalog/catalog_node.h"
#include "catalog/entry_list.h"
#include "platform/base/clock.h"
#include "platform/base/number_text.h"
#include "platform/base/printable_text.h"
#include "platform/base/text_case.h"
#include "platform/dos_api/dos.h"
#include "platform/dos_api/dos_file.h"
#include "print/listing_sink.h"
#include "print/print.h"
#include "settings/defaults.h"

namespace {

constexpr int kMaxLineWidth = 255;
constexpr int kHeaderLines = 4;
constexpr int kFields = 6;  // fields 1 to 6 are the layout's rows before Lines/Page

// The layout row of field k (1 Filename ... 6 Path).
PrintRow RowOf(int k) { return static_cast<PrintRow>(k - 1); }
PrintField& Field(PrintStateRecord& printing, int k) { return (*printing.Layout)[static_cast<std::size_t>(RowOf(k))]; }
bool Selected(PrintStateRecord& printing, int k) { return Field(printing, k).Selected == '*'; }
constexpr int kCommentsField = RowComments + 1;
int LinesPerPage(PrintStateRecord& printing) { return (*printing.Layout)[RowLinesPerPage].Width; }

// Volumes (and directory entries, by the same bit test) print their size as free space.
bool VolumeOrDirectory(const CatalogNode& e) { return (e.Attr & kVolumeAttr) != 0; }

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), ' '); }

std::string FitRight(std::string_view s, int width) {
    std::string t(s.substr(0, static_cast<std::size_t>(std::max(width, 0))));
    t.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
    return t;
}

// Blanks in front up to width; a longer text keeps its length.
std::string FitLeft(std::string_view s, int width) {
    std::string t(s);
    if (static_cast<int>(t.size()) < width) t.insert(0, static_cast<std::size_t>(width) - t.size(), ' ');
    return t;
}

std::string Pad2(int v, char fill) {
    std::string s = std::to_string(v);
    if (s.size() < 2) s.insert(0, 2 - s.size(), fill);
    return s;
}

// Copies the first width characters of text into columns startCol onward; columns
// before 1 and beyond the line are dropped, so a stray layout never writes outside it.
void PlaceField(std::string& line, int startCol, int width, std::string_view text) {
    for (int i = 0; i < width && i < static_cast<int>(text.size()); ++i) {
        int col = startCol + i;
        if (col < 1) continue;
        if (col > static_cast<int>(line.size())) break;
        line[static_cast<std::size_t>(col - 1)] = text[static_cast<std::size_t>(i)];
    }
}

std::string TitleText(int k, const CatalogNode* first, int width) {
    bool volumes = first != nullptr && VolumeOrDirectory(*first);
    if (k < 1 || k > kFields) return {};
    switch (RowOf(k)) {
        case RowFilename: return FitRight(volumes ? "Volume" : "Filename", width);
        case RowSize: return FitLeft(volumes ? "Free Space" : "Size", width);
        case RowDate: return FitLeft("Date", width);
        case RowComments: return FitRight("  Comments", width);
        case RowVolume: return FitRight("Volume", width);
        case RowPath: return FitRight("Path", width);
        case RowLinesPerPage: return {};
    }
    return {};
}

bool WriteDashes(ListingSink& sink, int n) {
    for (int i = 0; i < n; ++i)
        if (!sink.Text("-")) return false;
    return sink.Line("");
}

std::string HeaderLine1(PrintStateRecord& printing, int page, int width) {
    plat::DosDate d = plat::GetDate();
    std::string text = "CATALOG LIST of " + plat::PrintableCp437(printing.CatalogName.view()) + "         " +
                       " DATE: " + std::to_string(d.month) + "/" + std::to_string(d.day) + "/" + std::to_string(d.year);
    std::string line = FitRight(text, width);
    // The whole page number, so page 100 and on still count up.
    std::string pageText = "Page " + std::to_string(page);
    PlaceField(line, width - static_cast<int>(pageText.size()) + 1, static_cast<int>(pageText.size()), pageText);
    return line;
}

std::string EntryLine(PrintStateRecord& printing, const CatalogNode& e, int lineWidth) {
    std::string line = Blanks(lineWidth);
    for (int k = 1; k <= kFields; ++k) {
        if (!Selected(printing, k)) continue;
        ClampFieldWidth(printing, k);
        PlaceField(line, Field(printing, k).StartCol, Field(printing, k).Width,
                   FieldText(k, e, Field(printing, k).Width));
    }
    return plat::PrintableCp437(line);
}

// The rest of a comment too long for its field, a field's width per line, each line
// indented by the field's start column. Returns the number of lines written, or -1
// when a write failed.
int PrintCommentRest(PrintStateRecord& printing, ListingSink& sink, const CatalogNode& e) {
    const PrintField& c = Field(printing, kCommentsField);
    if (!Selected(printing, kCommentsField) || c.Width < 1 || !e.HasComment()) return 0;
    std::string_view comment = e.Comment();
    std::size_t width = static_cast<std::size_t>(c.Width);
    int lines = 0;
    for (std::size_t p = width; comment.size() > p; p += width) {
        for (int i = 0; i < c.StartCol; ++i)
            if (!sink.Text(" ")) return -1;
        if (!sink.Line(FitRight(plat::PrintableCp437(comment.substr(p, width)), c.Width))) return -1;
        ++lines;
    }
    return lines;
}

}  // namespace

void ClampFieldWidth(PrintStateRecord& printing, int k) {
    // Field maxima: a stored width above the first figure becomes the second.
    static constexpr int kLimit[kFields][2] = {{14, 12}, {10, 10}, {10, 10}, {80, 80}, {14, 14}, {65, 65}};
    if (k < 1 || k > kFields) return;
    PrintField& f = Field(printing, k);
    if (f.Width > kLimit[k - 1][0]) f.Width = static_cast<std::int16_t>(kLimit[k - 1][1]);
}

int ListingLineWidth(PrintStateRecord& printing) {
    int width = 0;
    for (int k = 1; k <= kFields; ++k)
        if (Selected(printing, k)) width = std::max(width, Field(printing, k).StartCol + Field(printing, k).Width);
    return std::min(width, kMaxLineWidth);
}

std::string DateText(std::uint16_t dosDate) {
    int day = dosDate & 0x1F;
    int month = (dosDate >> 5) & 0x0F;
    // Two year digits from 2000 on as well, so the field keeps its eight characters.
    int year = (80 + (dosDate >> 9)) % 100;
    return Pad2(month, ' ') + "-" + Pad2(day, ' ') + "-" + Pad2(year, '0');
}

std::string FieldText(int k, const CatalogNode& e, int width) {
    if (k < 1 || k > kFields) return {};
    switch (RowOf(k)) {
        case RowFilename: return FitRight(e.Name.view(), width);
        case RowSize: {
            std::string size = FitLeft(WholeNumber(e.Size), 8);
            if (VolumeOrDirectory(e)) return FitRight(size + "  bytes of Free Space", width);
            return FitLeft(size, width);
        }
        case RowDate: return FitLeft(DateText(e.Date), width);
        case RowComments: return FitRight(CommentText(&e), width);
        case RowVolume: {
            std::string_view path = ParentPath(e);
            std::size_t colon = path.find(':');
            return FitRight(colon == std::string_view::npos ? std::string_view{} : path.substr(0, colon), width);
        }
        case RowPath: return FitRight(ParentPath(e), width);
        case RowLinesPerPage: return {};
    }
    return {};
}

bool PrintPageHeader(PrintStateRecord& printing, ListingSink& sink, int page, const CatalogNode* first) {
    int width = ListingLineWidth(printing);
    if (!sink.Line(HeaderLine1(printing, page, width))) return false;
    if (!sink.Line(" ")) return false;
    std::string titles = Blanks(width);
    for (int k = 1; k <= kFields; ++k) {
        if (!Selected(printing, k)) continue;
        ClampFieldWidth(printing, k);
        PlaceField(titles, Field(printing, k).StartCol, Field(printing, k).Width,
                   TitleText(k, first, Field(printing, k).Width));
    }
    if (!sink.Line(titles)) return false;
    return WriteDashes(sink, width);
}

bool WriteListing(PrintStateRecord& printing, const EntryList& list, ListingSink& sink) {
    int lineWidth = ListingLineWidth(printing);
    int page = 0;
    int lines = LinesPerPage(printing) + 1;
    for (std::int64_t i = 1; i <= list.Count; ++i) {
        const CatalogNode& e = *list[i];
        if (lines > LinesPerPage(printing)) {
            if (page > 0 && !sink.Line("\f")) return false;
            ++page;
            if (!PrintPageHeader(printing, sink, page, &e)) return false;
            lines = kHeaderLines;
        }
        if (!sink.Line(EntryLine(printing, e, lineWidth))) return false;
        ++lines;
        int more = PrintCommentRest(printing, sink, e);
        if (more < 0) return false;
        lines += more;
    }
    return true;
}
