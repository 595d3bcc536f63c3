// The catalog nodes an archive's listing becomes: the archive node under the volume and
// its member nodes, with the memory thresholds and messages that go with them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/base/pstring.h"

struct CatalogNode;
class Progress;

namespace arch {

// Free heap needed before an archive is taken on, and before each member.
constexpr std::int64_t kArchiveReserve = 5000;
constexpr std::int64_t kMemberReserve = 81;

inline constexpr std::string_view kCorruptedArchive = "*** CORRUPTED ARCHIVE ***";
inline constexpr std::string_view kCorruptedLzh = "*** THIS LZH FILE MAY BE CORRUPTED ***";

// Marks entry damaged with mark (its kind's note). A comment the entry already holds
// (the user's, carried over by an update, or a description) is kept whole, and the
// mark follows it after a blank, as much of it as the 80 characters of a comment
// leave; an entry that already ends with the mark keeps it once.
void NoteDamage(CatalogNode* entry, std::string_view mark);
// comment without the damage mark NoteDamage put at its end, if any: what an update
// carries over from an entry read before, for the new read to mark again or not.
std::string_view WithoutDamageNote(std::string_view comment);

// The archive node (path text path + "\" + name), reported as the directory now read
// and inserted under the volume.
CatalogNode* AddArchiveNode(CatalogNode* volume, const Str80& path, std::string_view name, Progress& progress);

// A member node, not yet inserted: the stored name cut to 12 characters, with the
// bytes that would break a catalog file line (CR, LF, ^Z) shown as "_".
CatalogNode* NewMember(std::string_view storedName, std::uint8_t attr, std::uint64_t size, std::uint16_t date);

// The members of one archive node, linked under it in name order once all are made
// (or when the walk stops early): one sort instead of an insertion per member.
class MemberList {
public:
    explicit MemberList(CatalogNode* archive) : archive_(archive) {}
    ~MemberList() { Link(); }
    MemberList(const MemberList&) = delete;
    MemberList& operator=(const MemberList&) = delete;
    void Add(CatalogNode* member) { made_.push_back(member); }
    void Link();

private:
    CatalogNode* archive_;
    std::vector<CatalogNode*> made_;
};

// The abort notices of an archive: "ERROR - contents of NAME not cataloged" and
// "Unable to read contents of NAME, however NAME is cataloged.".
Str80 NotCatalogedText(std::string_view name);
Str80 UnableToReadText(std::string_view name);

}  // namespace arch
