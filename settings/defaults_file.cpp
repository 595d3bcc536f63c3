// The defaults file: 42 text lines in one fixed order, no header and no keys, so the
// writer and the reader must agree line for line.
#include <cstdint>
#include <string>

#include "platform/dos.h"
#include "platform/dos_file.h"
#include "platform/text_case.h"
#include "settings/defaults.h"
#include "settings/defaults_file.h"

namespace {

using plat::dos::TextFile;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A decimal number of a 16-bit Integer at pos (leading blanks skipped), ended by a
// blank or the end of the text; pos moves past it.
bool ParseInteger(std::string_view s, std::size_t& pos, std::int16_t& value) {
    while (pos < s.size() && IsBlank(s[pos])) ++pos;
    bool negative = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) negative = s[pos++] == '-';
    std::int32_t n = 0;
    std::size_t digits = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        n = n * 10 + (s[pos++] - '0');
        if (n > 32768) return false;
        ++digits;
    }
    if (digits == 0 || (pos < s.size() && !IsBlank(s[pos]))) return false;
    if (negative) n = -n;
    if (n > 32767) return false;
    value = static_cast<std::int16_t>(n);
    return true;
}

bool ParseInteger(std::string_view s, std::int16_t& value) {
    std::size_t pos = 0;
    return ParseInteger(s, pos, value);
}

// One line of the file. False at the end of the file, on a read error, and on a line
// holding control characters (a binary file): the reading stops there.
bool NextLine(TextFile& f, std::string& line) {
    if (f.Eof()) return false;
    if (Failed(f.ReadUpTo(255, line)) || Failed(f.ReadLn())) return false;
    for (char c : line)
        if (static_cast<unsigned char>(c) < 32 && c != '\t') return false;
    return true;
}

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Values the other commands cannot work with are replaced by the built-in ones.
void RepairLayoutRow(DefaultsRecord& d, std::size_t row) {
    const PrintLayout builtIn = BuiltInDefaults().PrintSet;
    PrintField& f = d.PrintSet[row];
    if (row == RowLinesPerPage) {
        if (f.Width < 1) f.Width = builtIn[row].Width;
        return;
    }
    if (f.Selected == ' ') return;
    if (!InRange(f.StartCol, 1, 255)) f.StartCol = InRange(builtIn[row].StartCol, 1, 255) ? builtIn[row].StartCol : 1;
    if (!InRange(f.Width, 1, 255)) f.Width = builtIn[row].Width;
}

bool ReadLayoutRow(TextFile& f, DefaultsRecord& d, std::size_t row) {
    std::string line;
    if (!NextLine(f, line) || line.empty()) return false;
    std::size_t pos = 1;
    std::int16_t start = 0, width = 0;
    if (!ParseInteger(line, pos, start) || !ParseInteger(line, pos, width)) return false;
    d.PrintSet[row] = PrintField{line[0], start, width};
    RepairLayoutRow(d, row);
    return true;
}

// Reads the lines in order until one is missing or unreadable; the settings of the
// lines read so far are taken, the rest keep their values.
void ReadAllLines(TextFile& f, DefaultsRecord& d) {
    const ColorSet builtInColors = BuiltInDefaults().Colors;
    std::string line;
    std::int16_t n = 0;

    if (!NextLine(f, line)) return;
    d.CatFilename = line;

    for (std::size_t i = 0; i < d.Colors.size(); ++i) {
        if (!NextLine(f, line) || !ParseInteger(line, n)) return;
        d.Colors[i] = InRange(n, 0, 15) ? n : builtInColors[i];
    }

    bool* switches[] = {&d.TitleScreen, &d.AutoSort, &d.ArchiveRead, &d.IncludeSwitch, &d.ExcludeSwitch};
    for (bool* s : switches) {
        if (!NextLine(f, line) || !ParseInteger(line, n)) return;
        *s = n != 0;
    }

    for (std::size_t row = 0; row < d.PrintSet.size(); ++row)
        if (!ReadLayoutRow(f, d, row)) return;

    for (std::size_t i = 0; i < kMasksPerList; ++i) {
        if (!NextLine(f, line)) return;
        d.MaskSet.Exclude[i] = line;
        if (!NextLine(f, line)) return;
        d.MaskSet.Include[i] = line;
    }

    if (!NextLine(f, line)) return;  // the name it was written under: Def-file stays
    if (!NextLine(f, line)) return;
    d.AutoName = line;
}

std::string LayoutLine(const PrintField& f) {
    return std::string(1, f.Selected) + PadLeft(std::to_string(f.StartCol), 4).str() +
           PadLeft(std::to_string(f.Width), 4).str();
}

}  // namespace

bool ReadDefaults(DefaultsRecord& d, std::string_view name) {
    TextFile f;
    if (Failed(f.Open(name))) return false;
    ReadAllLines(f, d);
    // A short or damaged file is not reported.
    (void)f.Close();
    return true;
}

plat::dos::Result WriteDefaults(const DefaultsRecord& d, std::string_view name) {
    TextFile f;
    if (plat::dos::Result created = f.Create(name); Failed(created)) return created;

    // The lines stop at the first failed write.
    plat::dos::Result r = plat::dos::Result::Ok;
    auto line = [&](std::string_view s) {
        if (!Failed(r)) r = f.WriteLn(s);
    };
    line(d.CatFilename);
    for (std::int16_t c : d.Colors) line(std::to_string(c));
    for (bool s : {d.TitleScreen, d.AutoSort, d.ArchiveRead, d.IncludeSwitch, d.ExcludeSwitch}) line(s ? "1" : "0");
    for (const PrintField& row : d.PrintSet) line(LayoutLine(row));
    for (std::size_t i = 0; i < kMasksPerList; ++i) {
        line(d.MaskSet.Exclude[i]);
        line(d.MaskSet.Include[i]);
    }
    line(name);
    line(d.AutoName);
    // Only a close after which every write succeeded replaces the old file; a failed
    // write leaves the old file as it was (the file is dropped unclosed); the caller shows it.
    if (!Failed(r)) r = f.Close();
    return r;
}
