// The catalog file: a depth-first dump of the tree without its root. Each node gives
// an entry line ("Attr Size Date" and the flags comment/next/child, then the name)
// and, when it has a comment, a comment line. The nesting is carried by the flags.
//
// A hand-edited file may nest to any depth, so both walks keep their own stack on
// the heap instead of recursing; the output is that of the plain recursive walk.
#include "catalog/catalog_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/app_state.h"
#include "app/mem_indicator.h"
#include "catalog/catalog_node.h"
#include "catalog/catalog_stream.h"
#include "platform/dos_file.h"
#include "platform/heap.h"
#include "ui/messages.h"

bool CatalogIoError = false;

namespace {

plat::dos::TextFile* catalogFile = nullptr;

void AppendInt(std::string& out, long long v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// The size as a whole number right-aligned in 8 characters (longer ones in full).
void AppendSize(std::string& out, double size) {
    char buf[400];
    int n;
    if (std::fabs(size) < 9.0e18) {
        auto r = std::to_chars(buf, buf + sizeof buf, std::llround(size));
        n = static_cast<int>(r.ptr - buf);
    } else {
        n = std::snprintf(buf, sizeof buf, "%.0f", size);  // huge or not a number
        if (n < 0 || n >= static_cast<int>(sizeof buf)) n = 0;
    }
    if (n < 8) out.append(static_cast<std::size_t>(8 - n), ' ');
    out.append(buf, static_cast<std::size_t>(n));
}

// A CR is a line end, never part of a name or comment.
template <std::size_t N>
void CutAtCr(PString<N>& s) {
    std::size_t cr = s.view().find('\r');
    if (cr != std::string_view::npos) s.resize(cr);
}

// A whole number as Read takes it from the line at p: after blanks, [-]digits (at
// most maxDigits) ended by a blank or control character before end. False for any
// other form, which is left to the field-by-field read.
bool TakeNumber(const char*& at, const char* end, int maxDigits, bool& negative, std::uint64_t& magnitude) {
    const char* p = at;  // locals, so that the loops keep them in registers
    while (p < end && static_cast<unsigned char>(*p) <= ' ') ++p;
    bool minus = p < end && *p == '-';
    if (minus) ++p;
    const char* digits = p;
    std::uint64_t m = 0;
    // Too many digits wrap m harmlessly: the number is turned away below.
    for (unsigned d; p < end && (d = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9; ++p) m = m * 10 + d;
    at = p;
    negative = minus;
    magnitude = m;
    return p > digits && p - digits <= maxDigits && p < end && static_cast<unsigned char>(*p) <= ' ';
}

// The entry line as WriteLevel writes it (the common case) parsed in place, giving
// what the field-by-field read gives; false, with nothing read, for other layouts.
bool ReadEntryInPlace(plat::dos::TextFile& f, CatalogNode& node, std::int64_t& attr, double& size,
                      std::int64_t& date, char& c, char& n, char& k) {
    std::string_view line;
    if (!f.PeekLine(line)) return false;
    const char* p = line.data();
    const char* end = p + line.size();
    bool negAttr, negSize, negDate;
    std::uint64_t a, s, d;
    if (!TakeNumber(p, end, 18, negAttr, a) || !TakeNumber(p, end, 15, negSize, s) ||
        !TakeNumber(p, end, 18, negDate, d) || end - p < 4)
        return false;
    attr = negAttr ? -static_cast<std::int64_t>(a) : static_cast<std::int64_t>(a);
    size = negSize ? -static_cast<double>(s) : static_cast<double>(s);
    date = negDate ? -static_cast<std::int64_t>(d) : static_cast<std::int64_t>(d);
    c = p[1];  // p[0] is the separator after the date
    n = p[2];
    k = p[3];
    node.Name = std::string_view(p + 4, static_cast<std::size_t>(end - p - 4));
    f.PassInLine(line.size());
    return true;
}

// Reads the rest of an entry line into node; the I/O result is left pending.
void ReadEntry(plat::dos::TextFile& f, CatalogNode& node, bool& hasComment, bool& hasNext,
               bool& hasChild) {
    std::int64_t attr = 0, date = 0;
    double size = 0;
    char c = 0, n = 0, k = 0;
    if (!ReadEntryInPlace(f, node, attr, size, date, c, n, k)) {
        char sep = 0;
        f.ReadInteger(attr);
        f.ReadReal(size);
        f.ReadInteger(date);
        f.ReadChar(sep);
        f.ReadChar(c);
        f.ReadChar(n);
        f.ReadChar(k);
        f.ReadString(node.Name);
        CutAtCr(node.Name);
    }
    f.ReadLn();
    node.Attr = static_cast<std::uint8_t>(attr & 0xFF);
    node.Size = size;
    node.Date = static_cast<std::uint16_t>(date & 0xFFFF);
    hasComment = c == 'T';
    hasNext = n == 'T';
    hasChild = k == 'T';
}

void EndLevel() {
    if (plat::MemAvail() <= kReadReserve && !App.LowMem) {
        App.LowMem = true;
        ShowError(" NOT ENOUGH MEMORY TO READ THIS CATALOG ");
    }
}

}  // namespace

void SetCatalogFile(plat::dos::TextFile* file) { catalogFile = file; }

std::string EntryLine(const CatalogNode& node) {
    std::string line;
    line.reserve(48);
    AppendInt(line, node.Attr);
    line += ' ';
    AppendSize(line, node.Size);
    line += ' ';
    AppendInt(line, static_cast<std::int16_t>(node.Date));
    line += ' ';
    line += node.HasComment() ? 'T' : 'F';
    line += node.Next() != nullptr ? 'T' : 'F';
    line += node.Child() != nullptr ? 'T' : 'F';
    line += node.Name.view();
    return line;
}

void WriteLevel(CatalogNode* node) {
    if (catalogFile == nullptr || node == nullptr) return;
    // The next node to write at each open level, innermost last.
    std::vector<CatalogNode*> pending{node->Child()};
    while (!pending.empty() && !CatalogIoError) {
        CatalogNode* c = pending.back();
        if (c == nullptr) {
            pending.pop_back();
            continue;
        }
        pending.back() = c->Next();
        catalogFile->WriteLn(EntryLine(*c));
        CatalogIoError = CheckIo();
        if (c->HasComment() && !CatalogIoError) {
            catalogFile->WriteLn(c->Comment());
            CatalogIoError = CheckIo();
        }
        if (c->Child() != nullptr) pending.push_back(c->Child());
    }
}

void ReadLevel(CatalogNode* parent) {
    if (catalogFile == nullptr || parent == nullptr) return;
    plat::dos::TextFile& f = *catalogFile;
    struct Level {
        CatalogNode* parent;
        CatalogNode* last;  // the node read before at this level
        bool more;          // the next flag of that node
    };
    CatalogNode* last = parent->Child();
    while (last != nullptr && last->Next() != nullptr) last = last->Next();
    std::vector<Level> levels{{parent, last, true}};
    while (!levels.empty()) {
        Level& level = levels.back();
        if (!level.more || CatalogIoError || App.LowMem || f.SeekEof() ||
            plat::MemAvail() <= kReadReserve) {
            EndLevel();
            levels.pop_back();
            continue;
        }
        CatalogNode* node = NewNode();
        node->SetParent(level.parent);
        ShowMemFree();
        bool hasComment = false, hasNext = false, hasChild = false;
        ReadEntry(f, *node, hasComment, hasNext, hasChild);
        CatalogIoError = CheckIo();
        if (level.last != nullptr)
            level.last->SetNext(node);
        else
            level.parent->SetChild(node);
        level.last = node;
        level.more = hasNext;
        if (CatalogIoError) continue;
        if (hasComment) {
            Str80 text;
            f.ReadString(text);
            CutAtCr(text);
            SetComment(node, text);
            f.ReadLn();
            CatalogIoError = CheckIo();
        }
        if (hasChild && !CatalogIoError && !App.LowMem) levels.push_back({node, nullptr, true});
    }
}
