// libarchive reading a ByteSource through callbacks, so that it reads an archive on
// any drive (a DOS file, memory) and never a host path. Shared by the lister and by
// the reading of a description member.
#pragma once

#include <archive.h>
#include <locale.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "archive/lister.h"

namespace arch {

// The position libarchive reads from, and the last block it was handed.
struct SourceCursor {
    explicit SourceCursor(ByteSource& s);
    ByteSource& source;
    std::uint64_t size;
    std::uint64_t pos = 0;
    std::vector<std::uint8_t> buffer;
    std::uint64_t bufferPos = 0;  // where the bytes in buffer came from
    std::size_t bufferBytes = 0;
    // Bytes libarchive may still read (skips and seeks are free); a read past them
    // fails, so that a caller after one small member does not decompress a whole disc.
    std::uint64_t readBudget = std::numeric_limits<std::uint64_t>::max();
    // Asked before each block is read (a solid archive's data is decompressed inside
    // libarchive as it is skipped): true fails the read, as an error would.
    std::function<bool()> stopAsked;
};

struct ArchiveFree {
    void operator()(archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveFree>;

// The formats a reader is opened for: the libarchive kinds, and LZH besides.
enum class LibarchiveFormats { Listed, ListedAndLha };

// A reader open on the cursor for RAR, 7z, CAB, TAR and TGZ (and LHA when asked);
// nothing when libarchive lacks one of them or the bytes are none of them.
ArchivePtr OpenLibarchiveReader(SourceCursor& cursor, LibarchiveFormats formats);

// Names in 7z and RAR 5 are Unicode and libarchive hands them over in the charset
// of the thread's locale: a UTF-8 one while this lives, whatever the program's own.
class Utf8NamesForThisThread {
public:
    Utf8NamesForThisThread();
    ~Utf8NamesForThisThread();
    Utf8NamesForThisThread(const Utf8NamesForThisThread&) = delete;
    Utf8NamesForThisThread& operator=(const Utf8NamesForThisThread&) = delete;

private:
    locale_t utf8_;
    locale_t previous_{};
};

}  // namespace arch
