#include "archive/archive_adapter.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_file.h"
#include "archive/archive_node.h"
#include "archive/entered_name.h"
#include "archive/lister.h"
#include "archive/member_name.h"
#include "archive/nest.h"
#include "catalog/catalog_node.h"
#include "catalog/long_names.h"
#include "catalog/progress.h"
#include "platform/base/ascii_case.h"
#include "platform/base/heap.h"
#include "platform/base/unicode_text.h"
#include "platform/dos_api/dos.h"

namespace arch {

namespace {

// True when text is name, in ASCII without control characters, '/' or '\' (a byte
// b is in a word w when w ^ b...b has a zero byte, whose top bit (x - 1...1) & ~x sets).
bool IsOwnName(std::string_view text, std::string_view name) {
    if (text.size() != name.size() || text.size() > 16) return false;
    constexpr std::uint64_t kOnes = 0x0101010101010101, kHigh = 0x8080808080808080;
    constexpr auto separatorMarks = [](std::uint64_t w) {
        const std::uint64_t s = w ^ (kOnes * '/'), b = w ^ (kOnes * '\\');
        return (((s - kOnes) & ~s) | ((b - kOnes) & ~b)) & kHigh;
    };
    const NameWords t = NameWordsOf(text), m = NameWordsOf(name);
    return ((t.first ^ m.first) | (t.last ^ m.last) | UnusualByteMarks(t.first) | UnusualByteMarks(t.last) |
            separatorMarks(t.first) | separatorMarks(t.last)) == 0;
}

// A member's long name (the last component of its stored path, composed to NFC) and,
// when the path holds directories, its path inside the archive joined by '\'. Kept
// out of line: most members never come here, and their Add stays small.
[[gnu::noinline]] void KeepLongNames(CatalogNode* node, std::string_view storedPath) {
    const std::string path = plat::ComposedNfc(storedPath);
    std::string joined;
    std::string_view last;
    std::size_t parts = 0;
    for (std::size_t at = 0; at <= path.size();) {
        std::size_t end = path.find_first_of("/\\", at);
        if (end == std::string::npos) end = path.size();
        const std::string_view part = std::string_view(path).substr(at, end - at);
        if (!part.empty()) {
            if (parts++ > 0) joined += '\\';
            joined += part;
            last = part;
        }
        at = end + 1;
    }
    if (last.empty()) return;
    if (last != node->Name.view()) long_names::Set(node, long_names::kName, last);
    if (parts > 1) long_names::Set(node, long_names::kPath, joined);
}

// The same path, any case, "/" or "\\" between the parts.
bool SameStoredPath(std::string_view a, std::string_view b) {
    auto fold = [](char c) { return c == '\\' ? '/' : plat::AsciiUpper(c); };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return fold(x) == fold(y); });
}

// Looks for one member in another listing of an archive, and gives its data.
class MemberFinderSink final : public MemberSink {
public:
    using Take = std::function<void(MemberData& data, double size)>;
    MemberFinderSink(std::string_view stored, const Take& take, Progress& progress)
        : stored_(stored), take_(take), progress_(progress) {}
    bool StopAsked() override { return progress_.Stopped(); }
    bool Add(const Member& member) override {
        if (member.data == nullptr || !SameStoredPath(member.name, stored_)) return true;
        found_ = true;
        take_(*member.data, static_cast<double>(member.size));
        return false;  // nothing more is wanted
    }
    bool Found() const { return found_; }

private:
    std::string_view stored_;
    const Take& take_;
    Progress& progress_;
    bool found_ = false;
};

// Makes the catalog nodes as the lister hands the members over. The archive node is
// made before the first member, or when a listing without members ends, once the
// memory reserve has let the archive in.
class NodeSink final : public MemberSink {
public:
    NodeSink(const ArchiveKind& kind, CatalogNode* volume, const Str80& path, std::string_view name, Progress& progress,
             Nest* nest, std::string longPath)
        : kind_(kind),
          volume_(volume),
          path_(path),
          name_(name),
          progress_(progress),
          nest_(nest),
          longPath_(std::move(longPath)) {}

    // What the lister keeps counts against the heap while it lists, as the ZIP reader's
    // central directory always has.
    bool Begin(std::uint64_t heldBytes) override {
        begun_ = true;
        if (heldBytes <= static_cast<std::uint64_t>(plat::MemAvail())) {
            held_ = plat::HeapCharge(static_cast<std::int64_t>(heldBytes));
            if (plat::MemAvail() > kind_.startReserve) return true;
            held_ = plat::HeapCharge();
        }
        declined_ = true;
        return false;
    }

    bool Add(const Member& member) override {
        if (progress_.Stopped() || Archive() == nullptr) return false;
        if (plat::MemAvail() <= kMemberReserve) {
            outOfMemory_ = true;
            return false;
        }
        CatalogNode* node = NewMember(member.name, member.attr, member.size, member.date);
        // Most members are named in ASCII with no directory, and their long name is
        // their name, which the node holds as it is. (The node's bytes, just written,
        // are not read back: a load of bytes still being stored waits for them.)
        if (!member.longName.empty() &&
            !(member.name.size() <= Str12::capacity && IsOwnName(member.longName, member.name)))
            KeepLongNames(node, member.longName);
        members_->Add(node);
        progress_.Step();
        // One member of a name is entered: a second would give the same paths. Only a
        // name that asks to be entered is kept for that.
        if (nest_ != nullptr && member.data != nullptr && EnteredAsOf(node->Name.view()) &&
            entered_.insert(node->Name.str()).second) {
            EnterMember(*nest_, *member.data, OwnPath(), node, progress_, kind_, LongPathInside(*node));
        }
        // A CD sheet's data is another member: its disc is entered once the listing
        // is done (EnterSheets).
        if (nest_ != nullptr && member.data != nullptr && IsSheetName(node->Name.view()) && nest_->MayEnter() &&
            entered_.insert(node->Name.str()).second) {
            if (auto bytes = UnpackSheet(*member.data, progress_))
                sheets_.push_back({node, std::string(member.name), bytes});
        }
        return true;
    }

    bool StopAsked() override { return progress_.Stopped(); }

    // The long path of a member listed: it is linked to the archive node only once the
    // listing ends.
    std::string LongPathInside(const CatalogNode& member) const {
        std::string path = longPath_;
        path += '\\';
        const std::string_view inside = long_names::Get(&member, long_names::kPath);
        path += inside.empty() ? LongNameOf(member) : inside;
        return path;
    }
    // The archive's own path below the volume's root.
    std::string OwnPath() const {
        std::string own(path_.view());
        own += '\\';
        own += name_;
        return own;
    }
    // The discs of the CD sheets listed, each with the data of the member it names,
    // which another listing of the archive gives.
    void EnterSheets(const ArchiveKind& kind, ByteSource& source) {
        const MemberFinder find = [&](std::string_view stored, const auto& take) {
            MemberFinderSink finder(stored, take, progress_);
            (void)kind.list(source, finder, name_);
            return finder.Found();
        };
        for (const ArchivedSheet& sheet : sheets_)
            EnterSheetMember(*nest_, sheet, OwnPath(), progress_, kind_.damageNote, find);
    }

    // The archive node; nothing when memory turned the archive away.
    CatalogNode* Archive() {
        if (archive_ == nullptr && !declined_ && (begun_ || Begin(0))) {
            archive_ = AddArchiveNode(volume_, path_, name_, progress_);
            if (longPath_ != archive_->Comment()) long_names::Set(archive_, long_names::kPath, longPath_);
            members_.emplace(archive_);
        }
        return archive_;
    }
    bool HasArchive() const { return archive_ != nullptr; }
    bool OutOfMemory() const { return outOfMemory_; }
    void LinkMembers() {
        if (members_) members_->Link();
    }

private:
    const ArchiveKind& kind_;
    CatalogNode* volume_;
    const Str80& path_;
    std::string_view name_;
    Progress& progress_;
    Nest* nest_;
    std::string longPath_;  // the archive's long path
    std::set<std::string> entered_;
    std::vector<ArchivedSheet> sheets_;
    bool begun_ = false;
    bool declined_ = false;
    bool outOfMemory_ = false;
    plat::HeapCharge held_;
    CatalogNode* archive_ = nullptr;
    std::optional<MemberList> members_;
};

// What a listing ended as, for the caller's messages.
enum class Listed { Archive, Unreadable, TurnedAway, OutOfMemory, Stopped };

Listed ListInto(const ArchiveKind& kind, ByteSource& source, CatalogNode* volume, const Str80& path, CatalogNode* entry,
                Progress& progress, Nest* nest, std::string longPath) {
    const std::string_view name = entry->Name.view();
    NodeSink sink(kind, volume, path, name, progress, nest, std::move(longPath));
    std::optional<Nest::Level> level;
    if (nest != nullptr) level.emplace(*nest);
    const ListResult result = kind.list(source, sink, name);
    // A stop request ends the walk however the lister saw it: nothing of it is said.
    if (progress.Stopped()) {
        sink.LinkMembers();
        return Listed::Stopped;
    }
    if (result == ListResult::Stopped) {
        if (!sink.OutOfMemory()) return Listed::TurnedAway;  // too little memory to take it on
        sink.LinkMembers();
        return Listed::OutOfMemory;  // the members so far stay; no note
    }
    // A lister that gave up after listing members has met damage.
    if (result == ListResult::Unreadable && !sink.HasArchive()) return Listed::Unreadable;
    CatalogNode* archive = sink.Archive();
    if (archive == nullptr) return Listed::TurnedAway;
    sink.LinkMembers();
    sink.EnterSheets(kind, source);
    if (result != ListResult::Complete) {
        // The ZIP's note goes on its archive node's path text, as the catalog has always
        // stored it; its entry is marked too, so that the entry the user sees says it.
        if (kind.noteOnArchiveNode) SetComment(archive, kind.damageNote);
        NoteDamage(entry, kind.damageNote);
        // Said once for the volume, with the others.
        if (nest != nullptr) nest->damaged.Add(path.str() + "\\" + std::string(name));
    }
    return Listed::Archive;
}

}  // namespace

void ReadArchiveDirectory(const ArchiveKind& kind, const plat::dos::Dir& dir, CatalogNode* volume, const Str80& path,
                          CatalogNode* entry, Progress& progress, Nest* nest) {
    if (nest != nullptr && !nest->MayEnter()) return;
    const std::string_view name = entry->Name.view();
    auto turnAway = [&](bool dosError) {
        if (kind.reportUnreadable)
            progress.Notice(UnableToReadText(name).view());
        else if (dosError)
            progress.Notice(NotCatalogedText(name).view());
    };
    if (plat::MemAvail() < kind.openReserve) return turnAway(false);

    ArchiveFile file(&progress);
    switch (file.Open(dir, name)) {
        case ArchiveFile::OpenResult::NotOpened:
            // Host drives list FIFOs, sockets and devices without the file attribute, size 0.
            if ((entry->Attr & plat::dos::attr::Archive) == 0 && entry->Size == 0 && progress.NotARegularFile(name))
                return;
            progress.Notice(NotCatalogedText(name).view());
            return turnAway(false);
        case ArchiveFile::OpenResult::NoSize: return turnAway(true);
        case ArchiveFile::OpenResult::Opened: break;
    }
    switch (ListInto(kind, file, volume, path, entry, progress, nest, LongPathOf(*entry))) {
        case Listed::Archive:
        case Listed::Stopped: return;
        case Listed::OutOfMemory: progress.NoMemoryNotice(); return;
        case Listed::Unreadable: return turnAway(file.ReadFailed());
        case Listed::TurnedAway: return turnAway(false);
    }
}

bool ListEnteredArchive(const ArchiveKind& kind, ByteSource& source, Nest& nest, const Str80& path, CatalogNode* entry,
                        Progress& progress, std::string_view longPath) {
    if (plat::MemAvail() < kind.openReserve) return false;
    switch (ListInto(kind, source, nest.Volume(), path, entry, progress, &nest, std::string(longPath))) {
        case Listed::Archive: return true;
        case Listed::OutOfMemory: progress.NoMemoryNotice(); return true;
        case Listed::Unreadable:
        case Listed::TurnedAway:
        case Listed::Stopped: return false;
    }
    return false;
}

}  // namespace arch
