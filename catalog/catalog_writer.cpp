// A hand-edited file may nest to any depth, so the walk keeps its own stack on the
// heap instead of recursing; the output is that of the plain recursive walk. Lines are
// put straight into a block, which goes to the sink when it is full.
#include "catalog/catalog_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "catalog/catalog_node.h"
#include "catalog/companion_file.h"
#include "catalog/file_crc.h"
#include "catalog/long_names.h"

namespace {

// The block starts small, for the many small catalogs, and doubles with each block
// written, up to a mebibyte.
constexpr std::size_t kFirstBlockBytes = std::size_t{64} << 10;
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
// Room for one node's lines: an entry line (a size of up to 309 digits) and a comment.
constexpr std::size_t kNodeRoom = 512;
constexpr std::int64_t kNodesPerStep = 4096;
constexpr std::size_t kCompanionBlockBytes = std::size_t{256} << 10;

char* PutInt(char* w, long long v) { return std::to_chars(w, w + 24, v).ptr; }

// The size as a whole number right-aligned in 8 characters (longer ones in full). The
// digits go behind eight blanks, so that a short number is one copy of eight bytes.
char* PutSize(char* w, double size) {
    char field[8 + 400];
    std::memset(field, ' ', 8);
    char* digits = field + 8;
    char* end;
    if (std::fabs(size) < 9.0e18) {
        auto whole = static_cast<long long>(size);
        end =
            std::to_chars(digits, field + sizeof field, static_cast<double>(whole) == size ? whole : std::llround(size))
                .ptr;
    } else {  // huge or not a number
        int n = std::snprintf(digits, sizeof field - 8, "%.0f", size);
        end = digits + (n < 0 || n >= static_cast<int>(sizeof field - 8) ? 0 : n);
    }
    auto n = static_cast<std::size_t>(end - digits);
    if (n <= 8) {
        std::memcpy(w, end - 8, 8);
        return w + 8;
    }
    std::memcpy(w, digits, n);
    return w + n;
}

// A name or comment: never a line end or ^Z, which would split the line.
char* Sanitized(char* from, char* to) {
    for (char* c = from; c < to; ++c)
        if (static_cast<unsigned char>(*c) <= 26 && (*c == '\r' || *c == '\n' || *c == '\x1a')) *c = '_';
    return to;
}
char* PutText(char* w, std::string_view text) {
    std::memcpy(w, text.data(), text.size());
    return Sanitized(w, w + text.size());
}
// All twelve bytes of the name's store are copied, in one move; only its length counts.
char* PutName(char* w, const Str12& name) {
    std::memcpy(w, name.data(), Str12::capacity);
    return Sanitized(w, w + name.size());
}

char* PutEntryLine(char* w, const CatalogNode& node, bool hasNext, bool hasChild) {
    w = PutInt(w, node.Attr);
    *w++ = ' ';
    w = PutSize(w, node.Size);
    *w++ = ' ';
    w = PutInt(w, static_cast<std::int16_t>(node.Date));
    *w++ = ' ';
    *w++ = node.HasComment() ? 'T' : 'F';
    *w++ = hasNext ? 'T' : 'F';
    *w++ = hasChild ? 'T' : 'F';
    return PutName(w, node.Name);
}

}  // namespace

std::string EntryLineOf(const EntryFields& f, std::string_view name) {
    std::string out;
    EntryLineInto(f, name, out);
    return out;
}

void EntryLineInto(const EntryFields& f, std::string_view name, std::string& out) {
    char line[kNodeRoom];
    char* w = PutInt(line, f.attr & 0xFF);
    *w++ = ' ';
    w = PutSize(w, f.size);
    *w++ = ' ';
    w = PutInt(w, static_cast<std::int16_t>(f.date & 0xFFFF));
    *w++ = ' ';
    *w++ = f.hasComment ? 'T' : 'F';
    *w++ = f.hasNext ? 'T' : 'F';
    *w++ = f.hasChild ? 'T' : 'F';
    w = PutText(w, name.substr(0, Str12::capacity));
    out.assign(line, w);
}

std::string EntryLine(const CatalogNode& node) {
    return EntryLine(node, node.Next() != nullptr, node.Child() != nullptr);
}

std::string EntryLine(const CatalogNode& node, bool hasNext, bool hasChild) {
    char line[kNodeRoom];
    return std::string(line, PutEntryLine(line, node, hasNext, hasChild));
}

std::string ParentKey(const CatalogNode& node, const CatalogNode* root) {
    const CatalogNode* parent = node.Parent();
    if (parent == nullptr || parent == root) return {};
    std::string key(parent->Name.empty() ? parent->Comment() : parent->Name.view());
    Sanitized(key.data(), key.data() + key.size());
    return key;
}

WriteResult WriteCatalogText(const CatalogNode* root, CatalogByteSink& out, Progress& progress,
                             CompanionSink* companion) {
    WriteResult result;
    std::string companionLines;
    const bool anyFields = companion != nullptr && long_names::Any();
    std::size_t blockBytes = kFirstBlockBytes;
    auto block = std::make_unique_for_overwrite<char[]>(blockBytes + kNodeRoom);
    char* w = block.get();
    std::int64_t linesInBlock = 0;
    auto flush = [&] {
        const std::string_view bytes(block.get(), static_cast<std::size_t>(w - block.get()));
        if (!Failed(result.code)) result.code = out.Write(bytes);
        if (!Failed(result.code)) result.lines += linesInBlock;
        if (companion != nullptr && !Failed(result.code)) {
            companion->length += bytes.size();
            companion->crc = file_crc::Crc32(companion->crc, bytes);
            if (!companionLines.empty()) result.code = companion->lines.Write(companionLines);
            companionLines.clear();
        }
        if (blockBytes < kBlockBytes) {
            blockBytes *= 2;
            block = std::make_unique_for_overwrite<char[]>(blockBytes + kNodeRoom);
        }
        w = block.get();
        linesInBlock = 0;
    };
    // The next node to write at each open level, innermost last.
    std::vector<const CatalogNode*> pending{root != nullptr ? root->Child() : nullptr};
    std::int64_t nodes = 0;
    while (!pending.empty() && !Failed(result.code)) {
        if (progress.Stopped()) {
            result.stopped = true;
            break;
        }
        const CatalogNode* c = pending.back();
        if (c == nullptr) {
            pending.pop_back();
            continue;
        }
        const CatalogNode* next = c->Next();
        const CatalogNode* child = c->Child();
        pending.back() = next;
        char* entry = w;
        w = PutEntryLine(w, *c, next != nullptr, child != nullptr);
        const std::string_view entryLine(entry, static_cast<std::size_t>(w - entry));
        *w++ = '\r';
        *w++ = '\n';
        ++linesInBlock;
        std::optional<std::string_view> commentLine;
        if (c->HasComment()) {
            char* comment = w;
            w = PutText(w, c->Comment());
            commentLine = std::string_view(comment, static_cast<std::size_t>(w - comment));
            *w++ = '\r';
            *w++ = '\n';
            ++linesInBlock;
        }
        ++nodes;
        if (anyFields && long_names::Has(c)) {
            companionLines +=
                companion::NodeLine(nodes, companion::NodeCheck(ParentKey(*c, root), entryLine, commentLine), *c);
            // In blocks of its own, so that a companion larger than its catalog is not
            // held whole until the catalog's block is full.
            if (companionLines.size() >= kCompanionBlockBytes && !Failed(result.code)) {
                result.code = companion->lines.Write(companionLines);
                companionLines.clear();
            }
        }
        if (child != nullptr) pending.push_back(child);
        if (static_cast<std::size_t>(w - block.get()) >= blockBytes) flush();
        if (nodes % kNodesPerStep == 0) progress.Step();
    }
    if (w != block.get() && !result.stopped) flush();
    progress.Step();
    return result;
}
