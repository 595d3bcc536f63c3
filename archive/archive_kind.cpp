#include "archive/archive_kind.h"

#include "archive/arc_lister.h"
#include "archive/arj_lister.h"
#include "archive/description_member.h"
#include "archive/gz_lister.h"
#include "archive/libarchive_lister.h"
#include "archive/lzh_lister.h"
#include "archive/zip_lister.h"
#include "archive/zoo_lister.h"

namespace arch {

namespace {

// The listers that need no archive name, as a Lister.
template <ListResult (*List)(ByteSource&, MemberSink&)>
ListResult Nameless(ByteSource& source, MemberSink& sink, std::string_view) {
    return List(source, sink);
}

// Free heap a ZIP needs before it is opened (for its tail), and once its central
// directory is held.
constexpr std::int64_t kZipTailReserve = 512;
constexpr std::int64_t kZipReserve = 5100;

// The three DOS kinds as they have always been treated; the kinds added since are
// treated as ARC: silent when unreadable, "*** CORRUPTED ARCHIVE ***" on the entry when
// damaged, the same reserves.
constexpr ArchiveKind kKinds[] = {
    {.name = "ARC",
     .extension = ".ARC",
     .match = ExtensionAt::Anywhere,
     .list = Nameless<ListArc>,
     .markAtStart = true},
    {.name = "ZIP",
     .extension = ".ZIP",
     .match = ExtensionAt::Anywhere,
     .list = Nameless<ListZip>,
     .description = ReadZipDescription,
     .noteOnArchiveNode = true,
     .reportUnreadable = true,
     .openReserve = kZipTailReserve,
     .startReserve = kZipReserve},
    {.name = "LZH",
     .extension = ".LZH",
     .match = ExtensionAt::Anywhere,
     .list = Nameless<ListLzh>,
     .description = ReadLibarchiveDescription,
     .damageNote = kCorruptedLzh},
    {.name = "ARJ", .extension = ".ARJ", .list = Nameless<ListArj>},
    {.name = "ZOO", .extension = ".ZOO", .list = Nameless<ListZoo>, .markAtStart = true},
    {.name = "RAR",
     .extension = ".RAR",
     .list = Nameless<ListWithLibarchive>,
     .description = ReadLibarchiveDescription},
    {.name = "7z", .extension = ".7Z", .list = Nameless<ListWithLibarchive>, .description = ReadLibarchiveDescription},
    {.name = "CAB",
     .extension = ".CAB",
     .list = Nameless<ListWithLibarchive>,
     .description = ReadLibarchiveDescription},
    {.name = "TAR",
     .extension = ".TAR",
     .list = Nameless<ListWithLibarchive>,
     .description = ReadLibarchiveDescription},
    {.name = "TGZ",
     .extension = ".TGZ",
     .list = Nameless<ListWithLibarchive>,
     .description = ReadLibarchiveDescription},
    {.name = "GZ", .extension = ".GZ", .list = ListGz, .markAtStart = true, .sizeWraps = true},
};

}  // namespace

std::span<const ArchiveKind> ArchiveKinds() { return kKinds; }

bool HeadMayHoldArchive(const ArchiveKind& kind, ByteSource& head, std::string_view name) {
    if (!kind.markAtStart) return true;
    // Takes nothing: the lister only has to say whether it finds the kind.
    class Refusing final : public MemberSink {
    public:
        bool Begin(std::uint64_t) override { return false; }
        bool Add(const Member&) override { return false; }
    } refusing;
    return kind.list(head, refusing, name) != ListResult::Unreadable;
}

const ArchiveKind* ArchiveKindOf(std::string_view name) {
    for (const ArchiveKind& kind : kKinds) {
        const std::size_t at = name.find(kind.extension);
        if (at == std::string_view::npos) continue;
        if (kind.match == ExtensionAt::Anywhere || at + kind.extension.size() == name.size()) return &kind;
    }
    return nullptr;
}

const ArchiveKind* ArchiveKindOfExtension(std::string_view ext) {
    for (const ArchiveKind& kind : kKinds)
        if (ext == kind.extension) return &kind;
    return nullptr;
}

}  // namespace arch
