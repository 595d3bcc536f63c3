// An archive opened through the DOS layer for its lister to read, so that archives on
// every drive (FAT images included) list. A failing DOS call ends the reading; the file
// is closed on every way out.
#pragma once

#include <cstdint>
#include <string_view>

#include "archive/lister.h"
#include "platform/dos_api/dos_dir.h"
#include "platform/dos_api/dos_file.h"

class Progress;

namespace arch {

class ArchiveFile final : public ByteSource {
public:
    enum class OpenResult {
        Opened,
        NotOpened,  // DOS refused the open
        NoSize,     // opened, but its size could not be had
    };

    // stops, when given, is asked between the reads of a long read: a stop request
    // ends it as a failed read.
    explicit ArchiveFile(Progress* stops = nullptr) : stops_(stops) {}
    ~ArchiveFile() override { Close(); }
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    // Opens name (a name or a relative path) of dir for reading and notes its size.
    OpenResult Open(const plat::dos::Dir& dir, std::string_view name);
    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t pos, std::span<std::uint8_t> buf, std::size_t& got) override;
    // A read failed with a DOS error since the open.
    bool ReadFailed() const { return readFailed_; }
    void Close();

private:
    plat::dos::DosFile file_;
    std::uint64_t size_ = 0;
    bool readFailed_ = false;
    Progress* stops_;
};

}  // namespace arch
