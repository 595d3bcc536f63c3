#include "archive/libarchive_lister.h"

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/dos_attr.h"
#include "archive/member_name.h"
#include "archive/rar4_dos_attr.h"
#include "platform/dos_datetime.h"

namespace arch {

namespace {

constexpr std::size_t kReadBlock = 64 * 1024;

// libarchive pulls the archive's bytes through these callbacks from a position of
// ours, so that it reads the ByteSource (a DOS file, memory) and never a host path.
struct SourceCursor {
    explicit SourceCursor(ByteSource& s) : source(s), size(s.Size()), buffer(kReadBlock) {}
    ByteSource& source;
    std::uint64_t size;
    std::uint64_t pos = 0;
    std::vector<std::uint8_t> buffer;
    std::uint64_t bufferPos = 0;   // where the bytes in buffer came from
    std::size_t bufferBytes = 0;
};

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

la_ssize_t ReadBlock(archive* a, void* data, const void** block) {
    auto& c = *static_cast<SourceCursor*>(data);
    std::size_t got = 0;
    c.bufferBytes = 0;
    if (!c.source.ReadAt(c.pos, c.buffer, got)) {
        archive_set_error(a, EIO, "read error");
        return ARCHIVE_FATAL;
    }
    c.bufferPos = c.pos;
    c.bufferBytes = got;
    c.pos += got;
    *block = c.buffer.data();
    return static_cast<la_ssize_t>(got);
}

// Skips no further than the end: libarchive reads on for the rest and reports a
// truncated archive.
la_int64_t SkipAhead(archive*, void* data, la_int64_t request) {
    auto& c = *static_cast<SourceCursor*>(data);
    if (request <= 0 || c.pos >= c.size) return 0;
    const std::uint64_t step = std::min(static_cast<std::uint64_t>(request), c.size - c.pos);
    c.pos += step;
    return static_cast<la_int64_t>(step);
}

la_int64_t SeekTo(archive*, void* data, la_int64_t offset, int whence) {
    auto& c = *static_cast<SourceCursor*>(data);
    const auto size = static_cast<la_int64_t>(c.size);
    const la_int64_t base = whence == SEEK_CUR ? static_cast<la_int64_t>(c.pos) : whence == SEEK_END ? size : 0;
    // A target outside the source is refused (tested without overflow: 0 <= base <= size).
    if (offset < -base || offset > size - base) return ARCHIVE_FATAL;
    c.pos = static_cast<std::uint64_t>(base + offset);
    return base + offset;
}

struct ArchiveFree {
    void operator()(archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveFree>;

// Names in 7z and RAR 5 are Unicode and libarchive hands them over in the charset
// of the thread's locale: a UTF-8 one for the walk, whatever the program's own.
class Utf8NamesForThisThread {
public:
    Utf8NamesForThisThread() : utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{})) {
        if (utf8_ != locale_t{}) previous_ = uselocale(utf8_);
    }
    ~Utf8NamesForThisThread() {
        if (utf8_ == locale_t{}) return;
        uselocale(previous_);
        freelocale(utf8_);
    }
    Utf8NamesForThisThread(const Utf8NamesForThisThread&) = delete;
    Utf8NamesForThisThread& operator=(const Utf8NamesForThisThread&) = delete;

private:
    locale_t utf8_;
    locale_t previous_{};
};

ArchivePtr OpenReader(SourceCursor& cursor) {
    ArchivePtr a(archive_read_new());
    if (!a) return a;
    archive* r = a.get();
    // Only the kinds this lister is for; a filter for TGZ and TAR.GZ, none other. A
    // libarchive without zlib would hand gzip data to a gzip program: not taken.
    const bool supported = archive_read_support_format_rar(r) == ARCHIVE_OK &&
                           archive_read_support_format_rar5(r) == ARCHIVE_OK &&
                           archive_read_support_format_7zip(r) == ARCHIVE_OK &&
                           archive_read_support_format_cab(r) == ARCHIVE_OK &&
                           archive_read_support_format_tar(r) == ARCHIVE_OK &&
                           archive_read_support_filter_gzip(r) == ARCHIVE_OK;
    if (!supported || archive_read_set_read_callback(r, ReadBlock) != ARCHIVE_OK ||
        archive_read_set_skip_callback(r, SkipAhead) != ARCHIVE_OK ||
        archive_read_set_seek_callback(r, SeekTo) != ARCHIVE_OK ||
        archive_read_set_callback_data(r, &cursor) != ARCHIVE_OK || archive_read_open1(r) != ARCHIVE_OK)
        return nullptr;
    return a;
}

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

}  // namespace

ListResult ListWithLibarchive(ByteSource& source, MemberSink& sink) {
    Utf8NamesForThisThread utf8Names;
    SourceCursor cursor(source);
    ArchivePtr a = OpenReader(cursor);
    if (!a) return ListResult::Unreadable;

    std::size_t listed = 0;
    std::string name;
    for (;;) {
        archive_entry* e = nullptr;
        const int r = archive_read_next_header(a.get(), &e);
        if (r == ARCHIVE_EOF) return ListResult::Complete;
        // Warnings (a name that does not convert, say) still give the entry.
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN)
            return listed > 0 ? ListResult::Damaged : ListResult::Unreadable;
        const char* path = archive_entry_pathname(e);
        if (!path) path = archive_entry_pathname_utf8(e);
        name = Cp437Name(path ? path : "");
        Member m;
        m.name = name;
        m.size = archive_entry_size_is_set(e) && archive_entry_size(e) > 0
                     ? static_cast<std::uint64_t>(archive_entry_size(e)) : 0;
        std::uint16_t time = 0;
        plat::DosDateTime(archive_entry_mtime(e), m.date, time);
        m.attr = AttrOf(a.get(), e, cursor);
        if (!sink.Add(m)) return ListResult::Stopped;
        ++listed;
        if (archive_read_data_skip(a.get()) < ARCHIVE_WARN) return ListResult::Damaged;
    }
}

}  // namespace arch
