// What the archive reader tests share: the fixtures copied to a temporary drive that
// is made current, a throwaway volume, the members read back as a table, and small
// builders of archive bytes for the cases no tool makes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "archive/archive_readers.h"
#include "catalog/catalog_node.h"
#include "platform/dos.h"
#include "platform/heap.h"
#include "tests/support/screen_test.h"
#include "tests/support/temp_tree.h"

using ArchiveReader = void (*)(CatalogNode*, const Str80&, CatalogNode*);

struct Member {
    std::string name;
    int attr = 0;
    double size = 0;
    int date = 0;
    bool operator==(const Member&) const = default;
};

inline void PrintTo(const Member& m, std::ostream* os) {
    *os << "{" << m.name << " attr " << m.attr << " size " << m.size << " date " << m.date << "}";
}

constexpr int DosDate(int y, int m, int d) { return ((y - 1980) << 9) | (m << 5) | d; }

inline const std::string kNoNote = "<nil>";

class ArchiveTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (const auto& f : std::filesystem::directory_iterator(DEXLO_SOURCE_DIR "/archive/fixtures"))
            std::filesystem::copy_file(f.path(), tree_.path() + "/" + f.path().filename().string());
        ASSERT_TRUE(plat::dos::MountDrive('F', tree_.path()));
        ASSERT_EQ(plat::dos::ChDir("F:\\"), 0);
        volume_ = NewNode();
        volume_->Name = "DISK001:";
        volume_->Attr = kVolumeAttr;
    }
    void TearDown() override {
        DeleteSubtree(volume_);
        for (CatalogNode* e : entries_) DeleteSubtree(e);
        plat::dos::ResetDrives();
        EXPECT_EQ(plat::dos::IoResult(), 0) << "a reader left an I/O result pending";
    }

    // Runs a reader on the archive named name in the current directory; path is the
    // scan's relative path of that directory.
    CatalogNode* Read(ArchiveReader reader, const std::string& name, const Str80& path = "") {
        CatalogNode* entry = NewNode();
        entry->Name = name;
        entries_.push_back(entry);
        if (memAvail_ >= 0) plat::SetMemAvail(memAvail_);
        reader(volume_, path, entry);
        return entry;
    }

    // The archive nodes under the volume, newest first.
    std::vector<CatalogNode*> Archives() const {
        std::vector<CatalogNode*> out;
        for (CatalogNode* n = volume_->Child(); n; n = n->Next()) out.push_back(n);
        return out;
    }
    static std::vector<Member> Members(const CatalogNode* archive) {
        std::vector<Member> out;
        for (const CatalogNode* n = archive->Child(); n; n = n->Next())
            out.push_back({n->Name.str(), n->Attr, n->Size, n->Date});
        return out;
    }
    static std::string Note(const CatalogNode* node) {
        return node->HasComment() ? std::string(node->Comment()) : kNoNote;
    }
    // The message on row 23 and the line under it, without the blanks around them.
    std::string Message() const { return Trimmed(Row(23)); }
    std::string MessageHint() const { return Trimmed(Row(24)); }
    static std::string Trimmed(const std::string& s) {
        std::size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
        return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
    }
    void WriteFile(const std::string& name, const std::string& bytes) { tree_.File(name, bytes); }
    std::string HostPath(const std::string& name) const { return tree_ / name; }

    // Free heap at the moment the reader is called (-1: as it is).
    void MemAvailAtRead(std::int64_t bytes) { memAvail_ = bytes; }

    TempTree tree_;
    std::int64_t memAvail_ = -1;
    CatalogNode* volume_ = nullptr;
    std::vector<CatalogNode*> entries_;
};

// --- Builders of archive bytes -------------------------------------------------

inline void PutLe16(std::string& s, std::uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
inline void PutLe32(std::string& s, std::uint32_t v) {
    PutLe16(s, v & 0xFFFF);
    PutLe16(s, v >> 16);
}

struct RawMember {
    std::string name;
    std::uint32_t packed = 0;    // bytes of (zero) data that follow the header
    std::uint32_t original = 0;  // the size the header states
    std::uint16_t date = 0;
    std::uint8_t attr = 0x20;
    std::uint32_t statedPacked = 0xFFFFFFFF;  // the packed size the header states (packed when all ones)
};

inline std::string ArcBytes(const std::vector<RawMember>& members, bool end = true) {
    std::string s;
    for (const RawMember& m : members) {
        s += '\x1a';
        s += '\x02';
        std::string name = m.name.substr(0, 13);
        name.resize(13, '\0');
        s += name;
        PutLe32(s, m.statedPacked == 0xFFFFFFFF ? m.packed : m.statedPacked);
        PutLe16(s, m.date);
        PutLe16(s, 0);
        PutLe16(s, 0);
        PutLe32(s, m.original);
        s.append(m.packed, '\0');
    }
    if (end) s += std::string("\x1a\x00", 2);
    return s;
}

inline std::string LzhBytes(const std::vector<RawMember>& members, bool end = true) {
    std::string s;
    for (const RawMember& m : members) {
        s += static_cast<char>(22 + m.name.size());
        s += '\0';
        s += "-lh0-";
        PutLe32(s, m.statedPacked == 0xFFFFFFFF ? m.packed : m.statedPacked);
        PutLe32(s, m.original);
        PutLe16(s, 0);
        PutLe16(s, m.date);
        s += static_cast<char>(m.attr);
        s += '\0';
        s += static_cast<char>(m.name.size());
        s += m.name;
        PutLe16(s, 0);
        s.append(m.packed, '\0');
    }
    if (end) s += '\0';
    return s;
}

struct RawZipEntry {
    std::string name;
    std::uint32_t size = 0;
    std::uint16_t date = 0;
    std::uint8_t attr = 0;
    std::uint32_t commentLength = 0;
};

// A central directory at offset 0 followed by the end record; no local headers, which
// the reader never looks at.
inline std::string ZipBytes(const std::vector<RawZipEntry>& entries, const std::string& comment = "") {
    std::string cd;
    for (const RawZipEntry& e : entries) {
        cd += std::string("PK\x01\x02", 4);
        PutLe16(cd, 20);  // version made by
        PutLe16(cd, 20);  // version needed
        PutLe16(cd, 0);   // flags
        PutLe16(cd, 0);   // method
        PutLe16(cd, 0);   // time
        PutLe16(cd, e.date);
        PutLe32(cd, 0);   // CRC
        PutLe32(cd, e.size);
        PutLe32(cd, e.size);
        PutLe16(cd, static_cast<std::uint32_t>(e.name.size()));
        PutLe16(cd, 0);
        PutLe16(cd, e.commentLength);
        PutLe16(cd, 0);   // disk
        PutLe16(cd, 0);   // internal attributes
        PutLe32(cd, e.attr);
        PutLe32(cd, 0);   // local header offset
        cd += e.name;
        cd.append(e.commentLength, 'c');
    }
    std::string s = cd;
    s += std::string("PK\x05\x06", 4);
    PutLe16(s, 0);
    PutLe16(s, 0);
    PutLe16(s, static_cast<std::uint32_t>(entries.size()));
    PutLe16(s, static_cast<std::uint32_t>(entries.size()));
    PutLe32(s, static_cast<std::uint32_t>(cd.size()));
    PutLe32(s, 0);
    PutLe16(s, static_cast<std::uint32_t>(comment.size()));
    s += comment;
    return s;
}
