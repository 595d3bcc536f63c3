#include "archive/archive_file.h"

#include "platform/dos.h"

namespace arch {

namespace {
// Takes the pending result of the call just made; true when there was none.
bool Succeeded(int code) {
    int pending = plat::dos::IoResult();
    return code == 0 && pending == 0;
}
}  // namespace

bool ArchiveFile::Open(std::string_view name) {
    // Only reads follow, so the archive is opened for reading: a read-only archive
    // (or one on a write-protected disk) is catalogued like any other.
    return Succeeded(file_.Open(name, plat::dos::FileMode::Read));
}

bool ArchiveFile::Size(std::uint64_t& size) {
    size = 0;
    if (Succeeded(file_.FileSize(size))) return true;
    size = 0;
    return false;
}

bool ArchiveFile::ReadAt(std::uint64_t pos, std::uint8_t* buf, std::uint32_t count,
                         std::uint32_t& got) {
    got = 0;
    if (!Succeeded(file_.Seek(pos))) return false;
    if (Succeeded(file_.BlockRead(buf, count, got)) && got <= count) return true;
    got = 0;
    return false;
}

void ArchiveFile::Close() {
    if (!file_.IsOpen()) return;
    file_.Close();
    plat::dos::IoResult();  // a failed close changes nothing for a file only read
}

}  // namespace arch
