#include "platform/media/iso_joliet.h"

#include <algorithm>

#include "platform/base/ascii_case.h"

namespace plat::iso {
namespace {

// Past these, a disc is taken as damaged (or hostile) and gets no Joliet names there.
constexpr int kMaxDepth = 32;
constexpr std::size_t kMaxListed = 65536;

bool IsDots(const IsoEntry& e) { return e.entry.name == "." || e.entry.name == ".."; }
bool IsDir(const IsoEntry& e) { return (e.entry.attr & dos::attr::Directory) != 0; }
std::uint64_t OffsetOf(const IsoEntry& e) { return e.extents.empty() ? 0 : e.extents.front().offset; }

void Mix(std::uint64_t& h, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        h ^= (v >> (8 * i)) & 0xFF;
        h *= 0x100000001B3ull;  // FNV-1a
    }
}

// The Joliet entries by key (a file's first block and length, a directory's
// signature), sorted so that those of one key stand together.
using Keyed = std::vector<std::pair<std::uint64_t, const IsoEntry*>>;

// The one Joliet entry that matches primary among those with its key; nullptr when
// none or several do.
const IsoEntry* Match(const IsoEntry& primary, std::uint64_t key, const Keyed& joliet) {
    auto [from, to] =
        std::equal_range(joliet.begin(), joliet.end(), std::pair{key, static_cast<const IsoEntry*>(nullptr)},
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    if (to - from == 1) return from->second;
    const IsoEntry* sameName = nullptr;
    for (auto it = from; it != to; ++it) {
        if (!SameIgnoringAsciiCase(it->second->entry.longName, primary.recorded)) continue;
        if (sameName != nullptr) return nullptr;
        sameName = it->second;
    }
    return sameName;
}

void SortByKey(Keyed& keyed) {
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::uint64_t FileKey(const IsoEntry& e) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    Mix(h, OffsetOf(e));
    Mix(h, e.entry.size);
    return h;
}

}  // namespace

dos::Result JolietNames::List(fat::ImageIo& io, Tree tree, const IsoEntry& dir, std::vector<IsoEntry>& out) const {
    dos::Result r = tree == Tree::Joliet ? vol_.ListJolietDir(io, dir, out) : vol_.ListDir(io, dir, false, out);
    std::erase_if(out, IsDots);
    return r;
}

std::optional<std::uint64_t> JolietNames::Signature(fat::ImageIo& io, Tree tree, const IsoEntry& dir, int depth) {
    auto& memo = signatures_[tree == Tree::Joliet ? 1 : 0];
    auto [it, fresh] = memo.try_emplace(OffsetOf(dir));
    if (!fresh) return it->second;  // known, or being worked out (a loop): nullopt
    if (depth > kMaxDepth || ++listed_ > kMaxListed) return std::nullopt;
    std::vector<IsoEntry> entries;
    if (Failed(List(io, tree, dir, entries))) return std::nullopt;
    std::vector<std::uint64_t> parts;
    parts.reserve(entries.size());
    for (const IsoEntry& e : entries) {
        if (!IsDir(e)) {
            parts.push_back(FileKey(e));
            continue;
        }
        std::optional<std::uint64_t> sub = Signature(io, tree, e, depth + 1);
        if (!sub) return std::nullopt;
        parts.push_back(*sub ^ 0xD1D1D1D1D1D1D1D1ull);  // a directory is told from a file
    }
    std::sort(parts.begin(), parts.end());
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (std::uint64_t p : parts) Mix(h, p);
    Mix(h, parts.size());
    return it->second = h;  // a map's slots stay put while it grows
}

void JolietNames::Name(fat::ImageIo& io, const IsoEntry& dir, std::vector<IsoEntry>& entries) {
    const IsoEntry* root = vol_.JolietRoot();
    if (root == nullptr) return;
    IsoEntry joliet;
    if (OffsetOf(dir) == OffsetOf(vol_.Root())) {
        joliet = *root;
    } else if (auto it = counterparts_.find(OffsetOf(dir)); it != counterparts_.end()) {
        joliet = it->second;
    } else {
        return;
    }
    std::vector<IsoEntry> theirs;
    (void)List(io, Tree::Joliet, joliet, theirs);  // what could be read is matched
    Keyed files, dirs;
    for (const IsoEntry& j : theirs)
        if (!IsDir(j)) files.emplace_back(FileKey(j), &j);
    SortByKey(files);
    for (IsoEntry& e : entries) {
        if (IsDots(e) || IsDir(e) || !e.entry.longName.empty()) continue;
        if (const IsoEntry* j = Match(e, FileKey(e), files)) e.entry.longName = j->entry.longName;
    }
    if (std::none_of(entries.begin(), entries.end(), [](const IsoEntry& e) { return IsDir(e) && !IsDots(e); })) return;
    for (const IsoEntry& j : theirs)
        if (IsDir(j))
            if (std::optional<std::uint64_t> signature = Signature(io, Tree::Joliet, j, 1))
                dirs.emplace_back(*signature, &j);
    SortByKey(dirs);
    for (IsoEntry& e : entries) {
        if (IsDots(e) || !IsDir(e)) continue;
        std::optional<std::uint64_t> mine = Signature(io, Tree::Primary, e, 1);
        if (!mine) continue;
        if (const IsoEntry* j = Match(e, *mine, dirs)) {
            counterparts_[OffsetOf(e)] = *j;
            if (e.entry.longName.empty()) e.entry.longName = j->entry.longName;
        }
    }
}

}  // namespace plat::iso
