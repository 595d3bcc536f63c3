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

// The one Joliet entry that matches primary among those with the same key; nullptr
// when none or several do.
template <class Key>
const IsoEntry* Match(const IsoEntry& primary, Key key, const std::vector<IsoEntry>& joliet,
                      const std::vector<std::optional<std::uint64_t>>& keys) {
    const IsoEntry* only = nullptr;
    const IsoEntry* sameName = nullptr;
    int matches = 0, sameNames = 0;
    for (std::size_t i = 0; i < joliet.size(); ++i) {
        if (!keys[i] || *keys[i] != key) continue;
        only = &joliet[i];
        ++matches;
        if (SameIgnoringAsciiCase(joliet[i].entry.longName, primary.recorded)) {
            sameName = &joliet[i];
            ++sameNames;
        }
    }
    if (matches == 1) return only;
    return sameNames == 1 ? sameName : nullptr;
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
    std::vector<std::optional<std::uint64_t>> keys(theirs.size());
    for (std::size_t i = 0; i < theirs.size(); ++i)
        if (!IsDir(theirs[i])) keys[i] = FileKey(theirs[i]);
    for (IsoEntry& e : entries) {
        if (IsDots(e) || IsDir(e) || !e.entry.longName.empty()) continue;
        if (const IsoEntry* j = Match(e, FileKey(e), theirs, keys)) e.entry.longName = j->entry.longName;
    }
    if (std::none_of(entries.begin(), entries.end(), [](const IsoEntry& e) { return IsDir(e) && !IsDots(e); })) return;
    for (std::size_t i = 0; i < theirs.size(); ++i)
        keys[i] = IsDir(theirs[i]) ? Signature(io, Tree::Joliet, theirs[i], 1) : std::nullopt;
    for (IsoEntry& e : entries) {
        if (IsDots(e) || !IsDir(e)) continue;
        std::optional<std::uint64_t> mine = Signature(io, Tree::Primary, e, 1);
        if (!mine) continue;
        if (const IsoEntry* j = Match(e, *mine, theirs, keys)) {
            counterparts_[OffsetOf(e)] = *j;
            if (e.entry.longName.empty()) e.entry.longName = j->entry.longName;
        }
    }
}

}  // namespace plat::iso
