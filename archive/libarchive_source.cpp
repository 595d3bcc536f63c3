/*
 * Lets libarchive pull an archive out of a ByteSource. The reader is opened with read, skip and
 * seek callbacks that share one SourceCursor: each moves its position, and only reads touch its
 * buffer and budget. Opening already reads blocks to recognise the format, so a budget or stop
 * check must be set on the cursor beforehand.
 */
#include "archive/libarchive_source.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace arch {

namespace {

constexpr std::size_t kReadBlock = std::size_t{64} * 1024;

// The block handed over is the cursor's own buffer, valid until the next read overwrites it.
// Returning 0 bytes tells libarchive the source has ended.
la_ssize_t ReadBlock(archive* a, void* data, const void** block) {
    auto& c = *static_cast<SourceCursor*>(data);
    std::size_t got = 0;
    // Cleared first, so that after a failed read the cursor claims no bytes.
    c.bufferBytes = 0;
    // Must fail here: a read of zero bytes would pass for the end of the file.
    if (c.readBudget == 0) {
        archive_set_error(a, EIO, "read budget spent");
        return ARCHIVE_FATAL;
    }
    if (c.stopAsked && c.stopAsked()) {
        archive_set_error(a, EINTR, "stopped");
        return ARCHIVE_FATAL;
    }
    // With a budget of 100000, reads get 65536, then 34464 bytes, and the next one fails.
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(c.buffer.size(), c.readBudget));
    if (!c.source.ReadAt(c.pos, std::span(c.buffer).first(want), got)) {
        archive_set_error(a, EIO, "read error");
        return ARCHIVE_FATAL;
    }
    c.readBudget -= got;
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
    // A negative request would turn into a huge unsigned step below.
    if (request <= 0 || c.pos >= c.size) return 0;
    const std::uint64_t step = std::min(static_cast<std::uint64_t>(request), c.size - c.pos);
    c.pos += step;
    return static_cast<la_int64_t>(step);
}

// In a source of 1000 bytes, SEEK_END with -22 moves to 978; with 1 it fails and the position
// stays.
la_int64_t SeekTo(archive*, void* data, la_int64_t offset, int whence) {
    auto& c = *static_cast<SourceCursor*>(data);
    const auto size = static_cast<la_int64_t>(c.size);
    const la_int64_t base = whence == SEEK_CUR ? static_cast<la_int64_t>(c.pos) : whence == SEEK_END ? size : 0;
    // A target outside the source is refused (tested without overflow: 0 <= base <= size).
    if (offset < -base || offset > size - base) return ARCHIVE_FATAL;
    c.pos = static_cast<std::uint64_t>(base + offset);
    return base + offset;
}

}  // namespace

SourceCursor::SourceCursor(ByteSource& s) : source(s), size(s.Size()), buffer(kReadBlock) {}

// The reader keeps the cursor's address, so the cursor must stay in place and outlive it.
ArchivePtr OpenLibarchiveReader(SourceCursor& cursor, LibarchiveFormats formats) {
    ArchivePtr a(archive_read_new());
    if (!a) return a;
    archive* r = a.get();
    // Only the kinds asked for; a filter for TGZ and TAR.GZ, none other. A libarchive
    // without zlib would hand gzip data to a gzip program: not taken.
    bool supported =
        archive_read_support_format_rar(r) == ARCHIVE_OK && archive_read_support_format_rar5(r) == ARCHIVE_OK &&
        archive_read_support_format_7zip(r) == ARCHIVE_OK && archive_read_support_format_cab(r) == ARCHIVE_OK &&
        archive_read_support_format_tar(r) == ARCHIVE_OK && archive_read_support_filter_gzip(r) == ARCHIVE_OK;
    if (formats == LibarchiveFormats::ListedAndLha)
        supported = supported && archive_read_support_format_lha(r) == ARCHIVE_OK;
    if (!supported || archive_read_set_read_callback(r, ReadBlock) != ARCHIVE_OK ||
        archive_read_set_skip_callback(r, SkipAhead) != ARCHIVE_OK ||
        archive_read_set_seek_callback(r, SeekTo) != ARCHIVE_OK ||
        archive_read_set_callback_data(r, &cursor) != ARCHIVE_OK || archive_read_open1(r) != ARCHIVE_OK)
        return nullptr;
    return a;
}

// If the locale cannot be made, the thread keeps its own and the destructor does nothing.
Utf8NamesForThisThread::Utf8NamesForThisThread() : utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{})) {
    if (utf8_ != locale_t{}) previous_ = uselocale(utf8_);
}

Utf8NamesForThisThread::~Utf8NamesForThisThread() {
    if (utf8_ == locale_t{}) return;
    // Restored before the free, since a locale in use must not be freed; this has to run on the
    // constructing thread.
    uselocale(previous_);
    freelocale(utf8_);
}

}  // namespace arch
