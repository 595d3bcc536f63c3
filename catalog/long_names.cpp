// A record per node, appended to chunks of up to a mebibyte; a table of 1,024 offsets per
// run of node indexes (made only for a run that holds a node with a record) finds it. A record is a run of fields, each
// a key (a one-byte code for the keys every version knows, else 0, a length byte and the key) and a value (a length in
// 7-bit groups, then the bytes), ended by kEnd. A changed or dropped record is left where it was and counted; once the
// dead bytes outweigh the live ones, the live are copied together.
#include "catalog/long_names.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "catalog/catalog_node.h"

namespace long_names {
namespace {

constexpr std::size_t kChunkBits = 20;
constexpr std::size_t kChunkBytes = std::size_t{1} << kChunkBits;
constexpr std::size_t kFirstChunkBytes = std::size_t{4} << 10;
constexpr std::size_t kTableBits = 10;  // a table is a page: cheap to make for one name
constexpr std::size_t kTableSlots = std::size_t{1} << kTableBits;
constexpr std::size_t kMaxValue = 32767;  // longer values are cut
constexpr std::size_t kMaxKey = 32;
constexpr unsigned char kEnd = 0xFF;
constexpr unsigned char kOther = 0;
constexpr std::array<std::string_view, 4> kKnown = {{{}, kName, kPath, kDos}};  // by code

struct Chunk {
    std::unique_ptr<char[]> bytes;
    std::size_t used = 0, size = 0;
};

struct Store {
    std::vector<std::unique_ptr<std::uint32_t[]>> tables;  // by run of indexes; an offset plus one, 0: none
    std::vector<Chunk> chunks;
    std::int64_t records = 0;
    std::size_t liveBytes = 0, deadBytes = 0;
};
Store store;

struct Pair {
    std::string_view key, value;
};

std::uint32_t* SlotOf(const CatalogNode* node, bool make) {
    NodeIndex index = NodeArena::IndexOf(node);
    std::size_t block = index >> kTableBits;
    if (block >= store.tables.size()) {
        if (!make) return nullptr;
        store.tables.resize(block + 1);
    }
    std::unique_ptr<std::uint32_t[]>& table = store.tables[block];
    if (!table) {
        if (!make) return nullptr;
        table = std::make_unique<std::uint32_t[]>(kTableSlots);
    }
    return &table[index & (kTableSlots - 1)];
}

const char* RecordAt(std::uint32_t slot) {
    std::uint32_t at = slot - 1;
    return store.chunks[at >> kChunkBits].bytes.get() + (at & (kChunkBytes - 1));
}

// One field from p (not at kEnd); p moves past it.
Pair Decode(const char*& p) {
    Pair f;
    auto code = static_cast<unsigned char>(*p++);
    if (code == kOther) {
        auto n = static_cast<unsigned char>(*p++);
        f.key = {p, n};
        p += n;
    } else {
        f.key = kKnown[code];
    }
    std::size_t length = 0;
    for (unsigned shift = 0;; shift += 7) {
        auto b = static_cast<unsigned char>(*p++);
        length |= std::size_t{b & 0x7Fu} << shift;
        if ((b & 0x80) == 0) break;
    }
    f.value = {p, length};
    p += length;
    return f;
}

std::size_t RecordBytes(const char* record) {
    const char* p = record;
    while (static_cast<unsigned char>(*p) != kEnd) Decode(p);
    return static_cast<std::size_t>(p - record) + 1;
}

unsigned char CodeOf(std::string_view key) {
    for (std::size_t c = 1; c < kKnown.size(); ++c)
        if (kKnown[c] == key) return static_cast<unsigned char>(c);
    return kOther;
}

std::size_t FieldBytes(std::string_view key, std::string_view value) {
    std::size_t bytes = 1 + (CodeOf(key) == kOther ? 1 + key.size() : 0) + value.size();
    for (std::size_t n = value.size(); n > 0x7F; n >>= 7) ++bytes;
    return bytes + 1;
}

// Writes one field at out, which moves past it.
void EncodeField(char*& out, std::string_view key, std::string_view value) {
    const unsigned char code = CodeOf(key);
    *out++ = static_cast<char>(code);
    if (code == kOther) {
        *out++ = static_cast<char>(key.size());
        out = std::copy(key.begin(), key.end(), out);
    }
    std::size_t n = value.size();
    do {
        *out++ = static_cast<char>((n & 0x7F) | (n > 0x7F ? 0x80 : 0));
        n >>= 7;
    } while (n != 0);
    out = std::copy(value.begin(), value.end(), out);
}

// Room for a record of size bytes at the end of the chunks: where to write it, and its
// slot value. The chunks already made never move.
std::uint32_t Reserve(std::size_t size, char*& at) {
    if (store.chunks.empty() || store.chunks.back().size - store.chunks.back().used < size) {
        // The first chunks are small and grow: most catalogs hold few names, if any.
        const std::size_t grown = store.chunks.empty() ? kFirstChunkBytes : 2 * store.chunks.back().size;
        const std::size_t bytes = std::max(std::min(grown, kChunkBytes), size);
        store.chunks.push_back({std::make_unique_for_overwrite<char[]>(bytes), 0, bytes});
    }
    Chunk& c = store.chunks.back();
    at = c.bytes.get() + c.used;
    auto slot = static_cast<std::uint32_t>((store.chunks.size() - 1) << kChunkBits | c.used);
    c.used += size;
    store.liveBytes += size;
    return slot + 1;
}

// Copies the record into the chunks; its slot value.
std::uint32_t Append(std::string_view record) {
    char* at = nullptr;
    const std::uint32_t slot = Reserve(record.size(), at);
    std::memcpy(at, record.data(), record.size());
    return slot;
}

void Retire(std::uint32_t& slot) {
    if (slot == 0) return;
    std::size_t bytes = RecordBytes(RecordAt(slot));
    store.liveBytes -= bytes;
    store.deadBytes += bytes;
    slot = 0;
    if (--store.records == 0) store = Store{};
}

// The live records copied together into new chunks.
void CompactIfWorthIt() {
    if (store.deadBytes < kChunkBytes || store.deadBytes < store.liveBytes) return;
    std::vector<Chunk> old = std::move(store.chunks);
    store.chunks.clear();
    store.liveBytes = store.deadBytes = 0;
    for (auto& table : store.tables) {
        if (!table) continue;
        for (std::size_t i = 0; i < kTableSlots; ++i) {
            std::uint32_t& slot = table[i];
            if (slot == 0) continue;
            std::uint32_t at = slot - 1;
            const char* record = old[at >> kChunkBits].bytes.get() + (at & (kChunkBytes - 1));
            slot = Append({record, RecordBytes(record)});
        }
    }
}

}  // namespace

bool Any() { return store.records != 0; }

bool Has(const CatalogNode* node) {
    if (store.records == 0) return false;
    const std::uint32_t* slot = SlotOf(node, false);
    return slot != nullptr && *slot != 0;
}

std::string_view Get(const CatalogNode* node, std::string_view key) {
    if (store.records == 0) return {};
    const std::uint32_t* slot = SlotOf(node, false);
    if (slot == nullptr || *slot == 0) return {};
    const char* p = RecordAt(*slot);
    while (static_cast<unsigned char>(*p) != kEnd) {
        Pair f = Decode(p);
        if (f.key == key) return f.value;
    }
    return {};
}

std::string_view Name(const CatalogNode* node) {
    if (store.records == 0) return {};
    const std::uint32_t* slot = SlotOf(node, false);
    if (slot == nullptr || *slot == 0) return {};
    constexpr unsigned char kNameCode = 1;
    static_assert(kKnown[kNameCode] == kName);
    const char* p = RecordAt(*slot);
    while (static_cast<unsigned char>(*p) != kEnd) {
        const bool name = static_cast<unsigned char>(*p) == kNameCode;
        const Pair f = Decode(p);
        if (name) return f.value;
    }
    return {};
}

bool Field(const CatalogNode* node, std::size_t& offset, std::string_view& key, std::string_view& value) {
    if (store.records == 0) return false;
    const std::uint32_t* slot = SlotOf(node, false);
    if (slot == nullptr || *slot == 0) return false;
    const char* record = RecordAt(*slot);
    const char* p = record + offset;
    if (static_cast<unsigned char>(*p) == kEnd) return false;
    Pair f = Decode(p);
    key = f.key;
    value = f.value;
    offset = static_cast<std::size_t>(p - record);
    return true;
}

void Set(const CatalogNode* node, std::string_view key, std::string_view value) {
    if (key.empty() || key.size() > kMaxKey) return;
    value = value.substr(0, kMaxValue);
    std::uint32_t* slot = SlotOf(node, !value.empty());
    if (slot == nullptr) return;
    // The new record keeps the old one's other fields in their order, and key's field
    // where it was, else after them. It is written before the old one is retired:
    // value may point into it.
    const char* old = *slot != 0 ? RecordAt(*slot) : nullptr;
    std::size_t size = 1;
    bool found = false;
    for (const char* p = old; p != nullptr && static_cast<unsigned char>(*p) != kEnd;) {
        const char* field = p;
        const Pair f = Decode(p);
        if (f.key != key) {
            size += static_cast<std::size_t>(p - field);
            continue;
        }
        if (f.value == value) return;  // unchanged
        found = true;
        if (!value.empty()) size += FieldBytes(key, value);
    }
    if (!found) {
        if (value.empty()) return;  // nothing to remove
        size += FieldBytes(key, value);
    }
    std::uint32_t made = 0;
    if (size > 1) {
        char* out = nullptr;
        made = Reserve(size, out);
        for (const char* p = old; p != nullptr && static_cast<unsigned char>(*p) != kEnd;) {
            const char* field = p;
            if (Decode(p).key != key)
                out = std::copy(field, p, out);
            else if (!value.empty())
                EncodeField(out, key, value);
        }
        if (!found) EncodeField(out, key, value);
        *out = static_cast<char>(kEnd);
        ++store.records;
    }
    Retire(*slot);  // frees the whole store when it held only this record
    if (made == 0) return;
    *slot = made;
    CompactIfWorthIt();
}

void Drop(const CatalogNode* node) {
    if (store.records == 0) return;
    std::uint32_t* slot = SlotOf(node, false);
    if (slot != nullptr) Retire(*slot);
}

void Move(const CatalogNode* from, const CatalogNode* to) {
    Drop(to);
    if (store.records == 0) return;
    std::uint32_t* slot = SlotOf(from, false);
    if (slot == nullptr || *slot == 0) return;
    std::uint32_t moved = *slot;
    *slot = 0;
    *SlotOf(to, true) = moved;
}

std::int64_t BytesHeld() {
    std::int64_t bytes = 0;
    for (const auto& table : store.tables)
        if (table) bytes += static_cast<std::int64_t>(kTableSlots * sizeof(std::uint32_t));
    for (const Chunk& c : store.chunks) bytes += static_cast<std::int64_t>(c.used);
    return bytes;
}

}  // namespace long_names

std::string_view LongNameOf(const CatalogNode& node) {
    if (std::string_view name = long_names::Get(&node, long_names::kName); !name.empty()) return name;
    return node.Name.view();
}

std::string_view DosPathOf(const CatalogNode& dirNode) {
    if (std::string_view whole = long_names::Get(&dirNode, long_names::kDos); !whole.empty()) return whole;
    return dirNode.Comment();
}

std::string LongPathOf(const CatalogNode& node) {
    const std::string_view own = long_names::Get(&node, long_names::kPath);
    if (node.Name.empty()) return std::string(own.empty() ? DosPathOf(node) : own);  // a directory node
    const CatalogNode* dir = node.Parent();
    if (dir == nullptr || !dir->Name.empty()) return std::string(LongNameOf(node));  // a volume
    std::string path = LongPathOf(*dir);
    if (path.empty() || path.back() != '\\') path += '\\';
    path += own.empty() ? LongNameOf(node) : own;
    return path;
}

std::string DosPathOfEntry(const CatalogNode& entry) {
    const CatalogNode* dir = entry.Parent();
    if (dir == nullptr || !dir->Name.empty()) return entry.Name.str();  // a volume
    std::string path(DosPathOf(*dir));
    if (path.empty() || path.back() != '\\') path += '\\';
    path += entry.Name.view();
    return path;
}
