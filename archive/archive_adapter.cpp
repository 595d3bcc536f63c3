#include "archive/archive_adapter.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "archive/archive_file.h"
#include "archive/archive_node.h"
#include "archive/entered_name.h"
#include "archive/lister.h"
#include "archive/member_name.h"
#include "archive/nest.h"
#include "catalog/catalog_node.h"
#include "catalog/long_names.h"
#include "catalog/progress.h"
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
            std::string own(path_.view());
            own += '\\';
            own += name_;
            // The node is linked to the archive node only once the listing ends.
            std::string longPath = longPath_;
            longPath += '\\';
            const std::string_view inside = long_names::Get(node, long_names::kPath);
            longPath += inside.empty() ? LongNameOf(*node) : inside;
            EnterMember(*nest_, *member.data, own, node, progress_, kind_.damageNote, longPath);
        }
        return true;
    }

    bool StopAsked() override { return progress_.Stopped(); }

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
