#include "archive/libarchive_lister.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "archive/dos_attr.h"
#include "archive/gunzip_source.h"
#include "archive/le_bytes.h"
#include "archive/libarchive_member_data.h"
#include "archive/libarchive_source.h"
#include "archive/member_date.h"
#include "archive/member_name.h"
#include "archive/rar4_dos_attr.h"
#include "platform/base/dos_datetime.h"

namespace arch {

namespace {

// The source as the lister reads it beside libarchive: bytes that the last block
// holds come from it, so that a look at a header libarchive has just read costs no
// second read of the file.
class CursorSource final : public ByteSource {
public:
    explicit CursorSource(const SourceCursor& c) : c_(c) {}
    std::uint64_t Size() const override { return c_.size; }
    bool ReadAt(std::uint64_t pos, std::span<std::uint8_t> buf, std::size_t& got) override {
        if (pos >= c_.bufferPos && pos - c_.bufferPos <= c_.bufferBytes &&
            buf.size() <= c_.bufferBytes - (pos - c_.bufferPos)) {
            std::copy_n(c_.buffer.begin() + static_cast<std::ptrdiff_t>(pos - c_.bufferPos), buf.size(), buf.begin());
            got = buf.size();
            return true;
        }
        return c_.source.ReadAt(pos, buf, got);
    }

private:
    const SourceCursor& c_;
};

// The DOS attribute byte: from the Unix mode libarchive gives every entry (made from
// the DOS attributes by the RAR, 7z and CAB readers), with the DOS flags that some of
// them keep besides as file flags; for RAR 1.5-4, whose reader keeps no more of them
// than the directory bit, the byte itself.
std::uint8_t AttrOf(archive* a, archive_entry* e, const SourceCursor& cursor) {
    if (archive_format(a) == ARCHIVE_FORMAT_RAR) {
        const auto from = archive_read_header_position(a);
        CursorSource source(cursor);
        if (const auto dos = from >= 0 ? Rar4DosAttr(source, static_cast<std::uint64_t>(from)) : std::nullopt)
            return *dos;
    }
    auto attr = DosAttrFromUnixMode(static_cast<std::uint32_t>(archive_entry_mode(e)));
    const char* flags = archive_entry_fflags_text(e);
    const std::string_view text = flags ? flags : "";
    auto has = [&](std::string_view flag) {  // one of the comma-separated names
        for (std::size_t at = 0; at <= text.size();) {
            const std::size_t end = std::min(text.find(',', at), text.size());
            if (text.substr(at, end - at) == flag) return true;
            at = end + 1;
        }
        return false;
    };
    if (has("rdonly")) attr |= kDosReadOnly;
    if (has("hidden")) attr |= kDosHidden;
    if (has("system")) attr |= kDosSystem;
    return attr;
}

// True when source starts as one of the kinds libarchive lists here does: the RAR, 7z
// and CAB signatures, a TAR header's "ustar". A listing that fails before its first
// member is then a damaged archive, not some other file.
bool HasSignature(ByteSource& source) {
    constexpr std::size_t kTarMagic = 257;
    std::array<std::uint8_t, kTarMagic + 5> head{};
    std::size_t got = 0;
    if (!source.ReadAt(0, head, got)) return false;
    const Bytes bytes = Bytes(head).first(got);
    using namespace std::string_view_literals;
    return HasBytesAt(bytes, 0, "Rar!\x1a\x07"sv) || HasBytesAt(bytes, 0, "7z\xbc\xaf\x27\x1c"sv) ||
           HasBytesAt(bytes, 0, "MSCF\0\0\0\0"sv) || HasBytesAt(bytes, kTarMagic, "ustar"sv);
}

// Lists source, counting the members given in listed.
ListResult ListFrom(ByteSource& source, MemberSink& sink, std::size_t& listed) {
    Utf8NamesForThisThread utf8Names;
    SourceCursor cursor(source);
    cursor.stopAsked = [&sink] { return sink.StopAsked(); };
    ArchivePtr a = OpenLibarchiveReader(cursor, LibarchiveFormats::Listed);
    if (!a) return HasSignature(source) ? ListResult::Damaged : ListResult::Unreadable;

    std::string name, longName;
    for (;;) {
        archive_entry* e = nullptr;
        const int r = archive_read_next_header(a.get(), &e);
        if (r == ARCHIVE_EOF) return ListResult::Complete;
        // Warnings (a name that does not convert, say) still give the entry.
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN)
            return listed > 0 || HasSignature(source) ? ListResult::Damaged : ListResult::Unreadable;
        const char* path = archive_entry_pathname(e);
        if (!path) path = archive_entry_pathname_utf8(e);
        const std::string_view stored = path ? path : "";
        Cp437NameInto(stored, name);
        Member m;
        m.name = name;
        // ASCII reads the same in every charset: only other names need libarchive's
        // UTF-8 form, which it converts afresh for each entry.
        if (IsAscii(stored)) {
            m.longName = stored;
        } else {
            const char* utf8 = archive_entry_pathname_utf8(e);
            longName = utf8 != nullptr ? std::string(utf8) : Utf8NameOf(stored);
            m.longName = longName;
        }
        m.size = archive_entry_size_is_set(e) && archive_entry_size(e) > 0
                     ? static_cast<std::uint64_t>(archive_entry_size(e))
                     : 0;
        m.date = archive_entry_mtime_is_set(e) ? MemberDateOf(archive_entry_mtime(e)) : 0;
        m.attr = AttrOf(a.get(), e, cursor);
        LibarchiveMemberData data(a.get());
        if (archive_entry_filetype(e) == AE_IFREG && archive_entry_is_encrypted(e) == 0) m.data = &data;
        if (!sink.Add(m)) return ListResult::Stopped;
        ++listed;
        if (archive_read_data_skip(a.get()) < ARCHIVE_WARN) return ListResult::Damaged;
    }
}

}  // namespace

ListResult ListWithLibarchive(ByteSource& source, MemberSink& sink) {
    std::size_t listed = 0;
    if (!LooksGzip(source)) return ListFrom(source, sink, listed);
    // A gzip stream is inflated here rather than by libarchive, which checks no
    // member's CRC-32 or length and takes a stream damaged anywhere in its first block
    // for no archive: the members the stream gives before the damage are listed, and
    // a stream whose check fails, anywhere up to its end, is damaged.
    GunzipSource inflated(source, [&sink] { return sink.StopAsked(); });
    const ListResult r = ListFrom(inflated, sink, listed);
    if (r == ListResult::Complete && !inflated.CheckToEnd()) return ListResult::Damaged;
    return r;
}

}  // namespace arch
