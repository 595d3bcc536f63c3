#include "archive/archive_file.h"

#include <algorithm>

#include "catalog/progress.h"
#include "platform/dos_api/dos.h"

namespace arch {

namespace {
bool Succeeded(plat::dos::Result r) { return !Failed(r); }

// The most one DOS block read takes: a stop request waits for one at most, on a slow
// medium too.
constexpr std::size_t kMaxBlock = std::size_t{1} << 20;
}  // namespace

ArchiveFile::OpenResult ArchiveFile::Open(const plat::dos::Dir& dir, std::string_view name) {
    // Only reads follow, so the archive is opened for reading: a read-only archive
    // (or one on a write-protected disk) is catalogued like any other.
    if (!Succeeded(file_.Open(dir, name, plat::dos::FileMode::Read))) return OpenResult::NotOpened;
    if (Succeeded(file_.FileSize(size_))) return OpenResult::Opened;
    size_ = 0;
    return OpenResult::NoSize;
}

bool ArchiveFile::ReadAt(std::uint64_t pos, std::span<std::uint8_t> buf, std::size_t& got) {
    got = 0;
    if (pos >= size_ || buf.empty()) return true;
    if (!Succeeded(file_.Seek(pos))) {
        readFailed_ = true;
        return false;
    }
    while (got < buf.size()) {
        if (got > 0 && stops_ != nullptr && stops_->Stopped()) {
            got = 0;
            return false;
        }
        const auto count = static_cast<std::uint32_t>(std::min(buf.size() - got, kMaxBlock));
        std::uint32_t read = 0;
        if (!Succeeded(file_.BlockRead(buf.data() + got, count, read)) || read > count) {
            got = 0;
            readFailed_ = true;
            return false;
        }
        got += read;
        if (read < count) break;  // the end of the file
    }
    return true;
}

void ArchiveFile::Close() {
    if (!file_.IsOpen()) return;
    (void)file_.Close();  // a failed close changes nothing for a file only read
}

}  // namespace arch
