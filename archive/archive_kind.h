// The archive kinds Dexlo lists: one row each, the only place a kind is described.
// Everything about a kind (how its name is told, who lists it, how its listing reaches
// the user, whether a description is read from it) is a field of its row; the adapter,
// the description code and the entered names read the rows. A new kind is a lister in
// files of its own and one row in archive_kind.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "archive/archive_node.h"
#include "archive/lister.h"

namespace arch {

// Where a kind's extension is looked for in a name as the catalog shows it (8.3,
// upper case).
enum class ExtensionAt {
    End,       // the name ends in it
    Anywhere,  // anywhere in the name, as the three DOS kinds have always been found
};

// What a member (or a file on a volume) of the kind's extension becomes when entered.
enum class Entering {
    Listed,      // listed as an archive of its kind, as one on the volume is
    NotEntered,  // stays a plain entry
};

using Lister = ListResult (*)(ByteSource& source, MemberSink& sink, std::string_view archiveName);
// The bytes of the description member inside the archive, or none.
using DescriptionReader = std::optional<std::string> (*)(ByteSource& source);

struct ArchiveKind {
    std::string_view name;       // as the manual names it: "ZIP"
    std::string_view extension;  // upper case, with its dot: ".ZIP"
    ExtensionAt match = ExtensionAt::End;
    Lister list = nullptr;
    Entering entering = Entering::Listed;
    // Where its FILE_ID.DIZ is read from; none when its members are not decompressed.
    DescriptionReader description = nullptr;

    // How its listing reaches the user.
    std::string_view damageNote = kCorruptedArchive;
    // The note goes to the archive node's path text instead of the archive's entry.
    bool noteOnArchiveNode = false;
    // An archive that cannot be listed (or that memory turns away) gets the "Unable to
    // read contents of" message; otherwise it stays a plain file without a word,
    // unless a DOS error came first.
    bool reportUnreadable = false;
    std::int64_t openReserve = 0;                 // free heap needed before the open
    std::int64_t startReserve = kArchiveReserve;  // ... once the lister holds what it keeps

    // Its lister finds the kind by a mark at the start only: a member of the kind whose
    // first bytes it calls unreadable is none, and is not decompressed further. False
    // for a kind whose mark may lie anywhere (a ZIP's directory at its end, an archive
    // behind a self-extractor's code, a TAR without its magic): entered by its name.
    bool markAtStart = false;
    // Its members' stated sizes are their real sizes mod 2^32 (a GZ's ISIZE): a member
    // may be larger than it says by any multiple of 4 GiB.
    bool sizeWraps = false;
};

// Every kind, in the order names are matched: the first row whose extension the name
// holds (where its row says) is the name's kind.
std::span<const ArchiveKind> ArchiveKinds();

// The kind a file name's extension names, or none.
const ArchiveKind* ArchiveKindOf(std::string_view name);
// The kind an extension (".ZIP", upper case) names exactly, or none.
const ArchiveKind* ArchiveKindOfExtension(std::string_view ext);

// Whether head, the first bytes of a member named name of the kind, may be an archive
// of it: always, unless its mark lies at the start and its lister finds none there.
bool HeadMayHoldArchive(const ArchiveKind& kind, ByteSource& head, std::string_view name);

}  // namespace arch
