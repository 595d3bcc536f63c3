// An archive opened for reading its directory. Every failing DOS call has its I/O
// result taken at once, so that a damaged or unreadable archive never leaves a
// pending error behind for the scan; the file is closed on every way out.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dos_file.h"

namespace arch {

class ArchiveFile {
public:
    ArchiveFile() = default;
    ~ArchiveFile() { Close(); }
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    // Opens name in the current directory for reading; false when DOS refuses.
    bool Open(std::string_view name);
    // The file size, noted once after the open; false on a DOS error.
    bool Size(std::uint64_t& size);
    // Reads up to count bytes at pos; got is what the file held (fewer at its end).
    // False on a DOS error (then got is 0).
    bool ReadAt(std::uint64_t pos, std::uint8_t* buf, std::uint32_t count, std::uint32_t& got);
    void Close();

private:
    plat::dos::DosFile file_;
};

}  // namespace arch
