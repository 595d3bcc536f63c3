// FILE_ID.DIZ out of the kinds libarchive decompresses (RAR, 7z, CAB, TAR, TGZ, LZH).
#include <archive.h>
#include <archive_entry.h>

#include <string>

#include "archive/description_member.h"
#include "archive/libarchive_source.h"

namespace arch {

namespace {
// What libarchive may read of the archive while it looks: enough for the headers of
// any ordinary archive and a solid block or two in front of the member.
constexpr std::uint64_t kReadBudget = 16u << 20;

// The member's data up to the bound; nothing when libarchive fails on it.
std::optional<std::string> ReadData(archive* a) {
    std::string out(kMaxDescriptionBytes, '\0');
    std::size_t made = 0;
    while (made < out.size()) {
        const la_ssize_t n = archive_read_data(a, out.data() + made, out.size() - made);
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        made += static_cast<std::size_t>(n);
    }
    out.resize(made);
    return out;
}
}  // namespace

std::optional<std::string> ReadLibarchiveDescription(ByteSource& source) {
    Utf8NamesForThisThread utf8Names;
    SourceCursor cursor(source);
    cursor.readBudget = kReadBudget;
    ArchivePtr a = OpenLibarchiveReader(cursor, LibarchiveFormats::ListedAndLha);
    if (!a) return std::nullopt;
    std::optional<std::string> second;  // a DESC.SDI, kept while a FILE_ID.DIZ may follow
    for (;;) {
        archive_entry* e = nullptr;
        const int r = archive_read_next_header(a.get(), &e);
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN) return second;
        const char* path = archive_entry_pathname(e);
        const std::optional<int> rank = DescriptionRank(path ? path : "");
        if (!rank || (*rank > 0 && second) || archive_entry_filetype(e) != AE_IFREG) continue;
        std::optional<std::string> text = ReadData(a.get());
        if (*rank == 0 && text) return text;
        second = std::move(text);
    }
}

}  // namespace arch
