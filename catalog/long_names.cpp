// A record per node, appended to chunks of a mebibyte; a table of 65,536 offsets per
// block of the node arena (made only for a block that holds a node with a record)
// finds it. A record is a run of fields, each a key (a one-byte code for the keys every
// version knows, else 0, a length byte and the key) and a value (a length in 7-bit
// groups, then the bytes), ended by kEnd. A changed or dropped record is left where it
// was and counted; once the dead bytes outweigh the live ones, the live are copied
// together.
#include "catalog/long_names.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "catalog/catalog_node.h"

namespace long_names {
namespace {

constexpr std::size_t kChunkBits = 20;
constexpr std::size_t kChunkBytes = std::size_t{1} << kChunkBits;
constexpr std::size_t kTableSlots = std::size_t{1} << 16;  // nodes of an arena block
constexpr std::size_t kMaxValue = 32767;                   // longer values are cut
constexpr std::size_t kMaxKey = 32;
constexpr unsigned char kEnd = 0xFF;
constexpr unsigned char kOther = 0;
constexpr std::array<std::string_view, 4> kKnown = {{{}, kName, kPath, kDos}};  // by code

struct Chunk {
    std::unique_ptr<char[]> bytes;
    std::size_t used = 0, size = 0;
};

struct Store {
    std::vector<std::unique_ptr<std::uint32_t[]>> tables;  // by arena block; an offset plus one, 0: none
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
    std::size_t block = index >> 16;
    if (block >= store.tables.size()) {
        if (!make) return nullptr;
        store.tables.resize(block + 1);
    }
    std::unique_ptr<std::uint32_t[]>& table = store.tables[block];
    if (!table) {
        if (!make) return nullptr;
        table = std::make_unique<std::uint32_t[]>(kTableSlots);
    }
    return &table[index & 0xFFFF];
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

std::vector<Pair> Fields(std::uint32_t slot) {
    std::vector<Pair> fields;
    if (slot == 0) return fields;
    const char* p = RecordAt(slot);
    while (static_cast<unsigned char>(*p) != kEnd) fields.push_back(Decode(p));
    return fields;
}

std::string Encode(const std::vector<Pair>& fields) {
    std::string out;
    for (const Pair& f : fields) {
        unsigned char code = kOther;
        for (std::size_t c = 1; c < kKnown.size(); ++c)
            if (kKnown[c] == f.key) code = static_cast<unsigned char>(c);
        out += static_cast<char>(code);
        if (code == kOther) {
            out += static_cast<char>(f.key.size());
            out += f.key;
        }
        std::size_t n = f.value.size();
        do {
            out += static_cast<char>((n & 0x7F) | (n > 0x7F ? 0x80 : 0));
            n >>= 7;
        } while (n != 0);
        out += f.value;
    }
    out += static_cast<char>(kEnd);
    return out;
}

// Copies the record into the chunks; its slot value.
std::uint32_t Append(std::string_view record) {
    if (store.chunks.empty() || store.chunks.back().size - store.chunks.back().used < record.size()) {
        std::size_t size = std::max(kChunkBytes, record.size());
        store.chunks.push_back({std::make_unique_for_overwrite<char[]>(size), 0, size});
    }
    Chunk& c = store.chunks.back();
    std::memcpy(c.bytes.get() + c.used, record.data(), record.size());
    auto at = static_cast<std::uint32_t>((store.chunks.size() - 1) << kChunkBits | c.used);
    c.used += record.size();
    store.liveBytes += record.size();
    return at + 1;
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

void Put(std::uint32_t* slot, const std::vector<Pair>& fields) {
    // The new record is made before the old one is retired: the fields point into it.
    std::string record = fields.empty() ? std::string{} : Encode(fields);
    bool had = *slot != 0;
    if (had) {
        std::size_t bytes = RecordBytes(RecordAt(*slot));
        store.liveBytes -= bytes;
        store.deadBytes += bytes;
        *slot = 0;
        --store.records;
    }
    if (!record.empty()) {
        *slot = Append(record);
        ++store.records;
    }
    if (store.records == 0) {
        store = Store{};
        return;
    }
    CompactIfWorthIt();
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
    // The values stay valid: they point into the old record, which stays in its chunk
    // until Put has copied the new one.
    std::vector<Pair> fields = Fields(*slot);
    std::string keep(value);  // value may point into the record itself
    bool found = false;
    for (auto it = fields.begin(); it != fields.end();) {
        if (it->key == key) {
            found = true;
            if (keep.empty()) {
                it = fields.erase(it);
                continue;
            }
            it->value = keep;
        }
        ++it;
    }
    if (!found && !keep.empty()) fields.push_back({key, keep});
    Put(slot, fields);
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
