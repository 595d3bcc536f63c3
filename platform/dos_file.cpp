// Untyped DOS files over the drive table, with the pending-result rule.
#include "platform/dos_file.h"

#include "platform/dos.h"
#include "platform/dos_table.h"

namespace plat::dos {

// Opens or creates the file a DOS path names (shared with TextFile).
int OpenOnDrive(std::string_view name, bool create, FileMode mode, std::unique_ptr<FileHandle>& out) {
    ResolvedName r;
    if (int code = ResolveName(name, r); code != 0) return code;
    // The name is empty when the path ends at a directory, as "D:\" or ".." does. That and a
    // wildcard can name no single file, so creating gives 3 and opening gives 2.
    if (r.name.empty()) return create ? err::PathNotFound : err::FileNotFound;
    if (r.name.find_first_of("*?") != std::string_view::npos) return create ? err::PathNotFound : err::FileNotFound;
    return create ? r.d->Create(r.dir, r.name, out) : r.d->Open(r.dir, r.name, mode, out);
}

int CreateFileHandle(std::string_view name, std::unique_ptr<FileHandle>& out) {
    return OpenOnDrive(name, true, FileMode::Write, out);
}

DosFile::DosFile() = default;
DosFile::~DosFile() = default;  // a created file that was not closed is discarded by its handle

bool DosFile::IsOpen() const { return h_ != nullptr; }

int DosFile::Open(std::string_view name, FileMode mode) {
    if (int pending = PeekIoResult(); pending != 0) return pending;
    h_.reset();
    return Fail(OpenOnDrive(name, false, mode, h_));
}

int DosFile::Create(std::string_view name) {
    if (int pending = PeekIoResult(); pending != 0) return pending;
    h_.reset();
    return Fail(OpenOnDrive(name, true, FileMode::Write, h_));
}

int DosFile::BlockRead(void* buf, std::uint32_t count, std::uint32_t& got) {
    got = 0;
    if (int pending = PeekIoResult(); pending != 0) return pending;
    if (!h_) return Fail(err::FileNotOpen);
    return Fail(h_->Read(buf, count, got));
}

int DosFile::BlockWrite(const void* buf, std::uint32_t count) {
    if (int pending = PeekIoResult(); pending != 0) return pending;
    if (!h_) return Fail(err::FileNotOpen);
    return Fail(h_->Write(buf, count));
}

int DosFile::Seek(std::uint64_t pos) {
    if (int pending = PeekIoResult(); pending != 0) return pending;
    if (!h_) return Fail(err::FileNotOpen);
    return Fail(h_->Seek(pos));
}

int DosFile::FileSize(std::uint64_t& size) {
    size = 0;
    if (int pending = PeekIoResult(); pending != 0) return pending;
    if (!h_) return Fail(err::FileNotOpen);
    return Fail(h_->Size(size));
}

int DosFile::Close() {
    // Close is carried out even while a result is pending, so that a file written in
    // full is never lost to an unrelated earlier error; that error stays pending.
    if (!h_) return PeekIoResult() != 0 ? PeekIoResult() : Fail(err::FileNotOpen);
    int code = h_->Close();
    h_.reset();
    if (int pending = PeekIoResult(); pending != 0) return pending;
    return Fail(code);
}

}  // namespace plat::dos
