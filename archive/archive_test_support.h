// What the archive tests share: the fixtures copied to a temporary drive that is made
// current, a throwaway volume and the adapter run on an archive there; listers run on
// bytes in memory; the members read back as a table; and small builders of archive
// bytes for the cases no tool makes.
#pragma once

#include "ui/reading_progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "archive/archive_adapter.h"
#include "archive/crc16.h"
#include "archive/lister.h"
#include "catalog/catalog_node.h"
#include "catalog/progress.h"
#include "platform/base/heap.h"
#include "platform/dos_api/dos.h"
#include "tests/support/screen_test.h"
#include "tests/support/temp_tree.h"

using arch::ListResult;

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

namespace arch {
inline void PrintTo(ListResult r, std::ostream* os) {
    constexpr const char* kNames[] = {"Complete", "Damaged", "Unreadable", "Stopped"};
    *os << kNames[static_cast<int>(r)];
}
}  // namespace arch

// Names parameterised fixture cases by their file's stem (BASIC for BASIC.ZIP).
struct FileStemName {
    template <class Info>
    std::string operator()(const Info& i) const {
        const std::string file = i.param.file;
        return file.substr(0, file.find('.'));
    }
};

constexpr int DosDate(int y, int m, int d) { return ((y - 1980) << 9) | (m << 5) | d; }

inline const std::string kNoNote = "<nil>";

inline std::string FixturePath(const std::string& name) { return DEXLO_SOURCE_DIR "/archive/fixtures/" + name; }
inline std::string FixtureBytes(const std::string& name) { return HostFileText(FixturePath(name)); }

// Local time as UTC while it lives, for the dates that archives hold as Unix times
// (the fixtures were made with TZ=UTC).
class ScopedUtc {
public:
    ScopedUtc() {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~ScopedUtc() {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedUtc(const ScopedUtc&) = delete;
    ScopedUtc& operator=(const ScopedUtc&) = delete;

private:
    std::optional<std::string> saved_;
};

// What the adapter reports: the archive paths for the reading box, and the steps;
// its notices are shown as the reading box shows them.
class RecordingProgress final : public ReadingProgress {
public:
    RecordingProgress() : ReadingProgress(kBuiltInColors) {}
    void Step() override { ++steps; }
    void Directory(std::string_view path) override { directories.emplace_back(path); }
    std::vector<std::string> directories;
    long steps = 0;
};

class ArchiveTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (const auto& f : std::filesystem::directory_iterator(DEXLO_SOURCE_DIR "/archive/fixtures"))
            if (f.is_regular_file())  // not the folders of other readers' fixtures
                std::filesystem::copy_file(f.path(), tree_.path() + "/" + f.path().filename().string());
        ASSERT_TRUE(plat::dos::MountDrive('F', tree_.path()));
        ASSERT_EQ(plat::dos::Number(plat::dos::ChDir("F:\\")), 0);
        volume_ = NewNode();
        volume_->Name = "DISK001:";
        volume_->Attr = kVolumeAttr;
    }
    void TearDown() override {
        DeleteSubtree(volume_);
        for (CatalogNode* e : entries_) DeleteSubtree(e);
        plat::dos::ResetDrives();
    }

    // Runs the adapter on the archive named name in the current directory, of the kind
    // its name says; path is the scan's relative path of that directory.
    CatalogNode* Read(const std::string& name, const Str80& path = "") {
        CatalogNode* entry = NewNode();
        entry->Name = name;
        entries_.push_back(entry);
        if (memAvail_ >= 0) plat::SetMemAvail(memAvail_);
        const arch::ArchiveKind* kind = arch::ArchiveKindOf(name);
        EXPECT_NE(kind, nullptr) << name;
        plat::dos::Dir dir;
        (void)plat::dos::OpenDir("", dir);
        if (kind != nullptr) arch::ReadArchiveDirectory(*kind, dir, volume_, path, entry, progress_);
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
    void MakeReadOnly(const std::string& name) const {
        using std::filesystem::perms;
        std::filesystem::permissions(HostPath(name), perms::owner_write | perms::group_write | perms::others_write,
                                     std::filesystem::perm_options::remove);
    }

    // Free heap at the moment the reader is called (-1: as it is).
    void MemAvailAtRead(std::int64_t bytes) { memAvail_ = bytes; }

    TempTree tree_;
    std::int64_t memAvail_ = -1;
    CatalogNode* volume_ = nullptr;
    std::vector<CatalogNode*> entries_;
    RecordingProgress progress_;
};

// --- Listers on bytes in memory -----------------------------------------------

struct Listing {
    ListResult result = ListResult::Unreadable;
    std::vector<Member> members;        // in the order listed, names as stored
    std::optional<std::uint64_t> held;  // what the lister said it keeps, if it said
};

using ListerFn = ListResult (*)(arch::ByteSource&, arch::MemberSink&);

class RecordingSink final : public arch::MemberSink {
public:
    explicit RecordingSink(Listing& out) : out_(out) {}
    bool Begin(std::uint64_t heldBytes) override {
        EXPECT_FALSE(out_.held) << "Begin twice";
        EXPECT_TRUE(out_.members.empty()) << "Begin after a member";
        out_.held = heldBytes;
        return true;
    }
    bool Add(const arch::Member& m) override {
        out_.members.push_back({std::string(m.name), m.attr, static_cast<double>(m.size), m.date});
        return true;
    }

private:
    Listing& out_;
};

inline Listing ListSource(ListerFn lister, arch::ByteSource& source) {
    Listing out;
    RecordingSink sink(out);
    out.result = lister(source, sink);
    return out;
}

inline Listing ListBytes(ListerFn lister, const std::string& bytes) {
    arch::MemorySource source(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    return ListSource(lister, source);
}

// An archive of size bytes, zero but for the pieces given at their offsets: one of
// several GiB without the memory or the disk.
class SparseSource final : public arch::ByteSource {
public:
    struct Piece {
        std::uint64_t at;
        std::string bytes;
    };
    SparseSource(std::uint64_t size, std::vector<Piece> pieces) : size_(size), pieces_(std::move(pieces)) {}
    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t pos, std::span<std::uint8_t> buf, std::size_t& got) override {
        got = pos >= size_ ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(buf.size(), size_ - pos));
        std::fill_n(buf.begin(), got, std::uint8_t{0});
        for (const Piece& p : pieces_)
            for (std::size_t i = 0; i < p.bytes.size(); ++i)
                if (p.at + i >= pos && p.at + i < pos + got)
                    buf[p.at + i - pos] = static_cast<std::uint8_t>(p.bytes[i]);
        return true;
    }

private:
    std::uint64_t size_;
    std::vector<Piece> pieces_;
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
inline void PutLe64(std::string& s, std::uint64_t v) {
    PutLe32(s, static_cast<std::uint32_t>(v));
    PutLe32(s, static_cast<std::uint32_t>(v >> 32));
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

// Level-0 headers with the right checksum.
inline std::string LzhBytes(const std::vector<RawMember>& members, bool end = true) {
    std::string s;
    for (const RawMember& m : members) {
        std::string h;
        h += static_cast<char>(22 + m.name.size());
        h += '\0';
        h += "-lh0-";
        PutLe32(h, m.statedPacked == 0xFFFFFFFF ? m.packed : m.statedPacked);
        PutLe32(h, m.original);
        PutLe16(h, 0);
        PutLe16(h, m.date);
        h += static_cast<char>(m.attr);
        h += '\0';
        h += static_cast<char>(m.name.size());
        h += m.name;
        PutLe16(h, 0);
        std::uint8_t sum = 0;
        for (std::size_t i = 2; i < h.size(); ++i)
            sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(h[i]));
        h[1] = static_cast<char>(sum);
        s += h;
        s.append(m.packed, '\0');
    }
    if (end) s += '\0';
    return s;
}

// An LZH header of level 1, 2 or 3 with its extension headers (name, directory, the
// 64-bit sizes when given) and the right checksum or CRC, followed by packed bytes of
// zeros.
struct LzhMember {
    int level = 2;
    std::string name{};
    std::string dir{};  // "/" between parts, stored as FFh
    std::uint32_t packed = 0;
    std::uint32_t original = 0;
    std::uint32_t stamp = 0;  // level 1: DOS time and date; 2, 3: Unix time
    std::uint8_t attr = 0x20;
    std::optional<std::uint64_t> size64{};  // 64-bit original (and packed) size, extension 42h
    std::string method = "-lh0-";
};

inline std::string LzhLevelBytes(const std::vector<LzhMember>& members, bool end = true) {
    std::string s;
    for (const LzhMember& m : members) {
        const std::size_t w = m.level == 3 ? 4 : 2;
        auto putSize = [w](std::string& to, std::uint32_t v) { w == 4 ? PutLe32(to, v) : PutLe16(to, v); };
        std::vector<std::string> exts;  // type and data
        if (m.level != 1) exts.push_back(std::string(1, '\x00') + std::string(2, '\0'));
        if (m.level != 1) exts.push_back("\x01" + m.name);
        if (!m.dir.empty()) {
            std::string d = m.dir;
            for (char& c : d)
                if (c == '/') c = '\xff';
            exts.push_back("\x02" + d);
        }
        if (m.size64) {
            std::string e = "\x42";
            PutLe64(e, *m.size64);
            PutLe64(e, *m.size64);
            exts.push_back(e);
        }
        std::string chain;
        for (std::size_t i = 0; i < exts.size(); ++i) {
            chain += exts[i];
            putSize(chain, i + 1 < exts.size() ? static_cast<std::uint32_t>(exts[i + 1].size() + w) : 0);
        }
        const std::uint32_t first = exts.empty() ? 0 : static_cast<std::uint32_t>(exts[0].size() + w);
        std::string h;
        if (m.level == 1) {
            h += '\0';  // header size, below
            h += '\0';  // checksum, below
            h += m.method;
            PutLe32(h, m.packed + static_cast<std::uint32_t>(chain.size()));
            PutLe32(h, m.original);
            PutLe32(h, m.stamp);
            h += static_cast<char>(m.attr);
            h += '\x01';
            h += static_cast<char>(m.name.size());
            h += m.name;
            PutLe16(h, 0);  // data CRC
            h += 'U';
            PutLe16(h, first);
            h[0] = static_cast<char>(h.size() - 2);
            std::uint8_t sum = 0;
            for (std::size_t i = 2; i < h.size(); ++i)
                sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(h[i]));
            h[1] = static_cast<char>(sum);
            h += chain;
        } else {
            const std::size_t fixed = m.level == 3 ? 32 : 26;
            const auto total = static_cast<std::uint32_t>(fixed + chain.size());
            PutLe16(h, m.level == 3 ? 4 : total);
            h += m.method;
            PutLe32(h, m.packed);
            PutLe32(h, m.original);
            PutLe32(h, m.stamp);
            h += static_cast<char>(m.attr);
            h += static_cast<char>(m.level);
            PutLe16(h, 0);  // data CRC
            h += 'U';
            if (m.level == 3) PutLe32(h, total);
            putSize(h, first);
            h += chain;
            const std::uint16_t crc =
                arch::Crc16(arch::Bytes(reinterpret_cast<const std::uint8_t*>(h.data()), h.size()));
            h[fixed + 1] = static_cast<char>(crc & 0xFF);
            h[fixed + 2] = static_cast<char>(crc >> 8);
        }
        s += h;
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
        PutLe32(cd, 0);  // CRC
        PutLe32(cd, e.size);
        PutLe32(cd, e.size);
        PutLe16(cd, static_cast<std::uint32_t>(e.name.size()));
        PutLe16(cd, 0);
        PutLe16(cd, e.commentLength);
        PutLe16(cd, 0);  // disk
        PutLe16(cd, 0);  // internal attributes
        PutLe32(cd, e.attr);
        PutLe32(cd, 0);  // local header offset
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

struct Zip64Entry {
    std::string name;
    std::uint64_t size = 0;  // stored: packed as large
    std::uint16_t date = 0;
    std::uint64_t localOffset = 0;
};

// The end of a ZIP64 archive as Info-ZIP writes one over 4 GiB or 65,535 members:
// the central directory (at cdOffset in the file), the ZIP64 end record, its locator
// and an end record whose fields that do not fit are all ones. A size or offset over
// 32 bits goes to the entry's ZIP64 extra field.
inline std::string Zip64Tail(const std::vector<Zip64Entry>& entries, std::uint64_t cdOffset) {
    std::string cd;
    for (const Zip64Entry& e : entries) {
        const bool bigSize = e.size >= 0xFFFFFFFFu, bigOffset = e.localOffset >= 0xFFFFFFFFu;
        std::string extra;
        if (bigSize || bigOffset) {
            std::string data;
            if (bigSize) {
                PutLe64(data, e.size);
                PutLe64(data, e.size);
            }
            if (bigOffset) PutLe64(data, e.localOffset);
            PutLe16(extra, 0x0001);
            PutLe16(extra, static_cast<std::uint32_t>(data.size()));
            extra += data;
        }
        const std::uint32_t size32 = bigSize ? 0xFFFFFFFFu : static_cast<std::uint32_t>(e.size);
        cd += std::string("PK\x01\x02", 4);
        PutLe16(cd, 0x031E);  // made by Unix, 3.0
        PutLe16(cd, 45);      // needs ZIP64
        PutLe32(cd, 0);       // flags, method
        PutLe16(cd, 0);       // time
        PutLe16(cd, e.date);
        PutLe32(cd, 0);  // CRC
        PutLe32(cd, size32);
        PutLe32(cd, size32);
        PutLe16(cd, static_cast<std::uint32_t>(e.name.size()));
        PutLe16(cd, static_cast<std::uint32_t>(extra.size()));
        PutLe16(cd, 0);            // comment
        PutLe16(cd, 0);            // disk
        PutLe16(cd, 0);            // internal attributes
        PutLe32(cd, 0x81A40000u);  // -rw-r--r--
        PutLe32(cd, bigOffset ? 0xFFFFFFFFu : static_cast<std::uint32_t>(e.localOffset));
        cd += e.name;
        cd += extra;
    }
    std::string s = cd;
    const std::uint64_t end64At = cdOffset + cd.size();
    s += std::string("PK\x06\x06", 4);
    PutLe64(s, 44);
    PutLe16(s, 0x031E);
    PutLe16(s, 45);
    PutLe32(s, 0);
    PutLe32(s, 0);
    PutLe64(s, entries.size());
    PutLe64(s, entries.size());
    PutLe64(s, cd.size());
    PutLe64(s, cdOffset);
    s += std::string("PK\x06\x07", 4);
    PutLe32(s, 0);
    PutLe64(s, end64At);
    PutLe32(s, 1);
    s += std::string("PK\x05\x06", 4);
    PutLe16(s, 0);
    PutLe16(s, 0);
    PutLe16(s, entries.size() >= 0xFFFF ? 0xFFFFu : static_cast<std::uint32_t>(entries.size()));
    PutLe16(s, entries.size() >= 0xFFFF ? 0xFFFFu : static_cast<std::uint32_t>(entries.size()));
    PutLe32(s, cd.size() >= 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(cd.size()));
    PutLe32(s, cdOffset >= 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(cdOffset));
    PutLe16(s, 0);
    return s;
}
