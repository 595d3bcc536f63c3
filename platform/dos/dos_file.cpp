// Untyped DOS files over the drive table.
#include "platform/dos_api/dos_file.h"

#include "platform/dos/dos_table.h"
#include "platform/dos_api/dos.h"
#include "platform/dos_api/dos_dir.h"

namespace plat::dos {

// A name with no last part, or one with a wildcard, cannot stand for one file. Creating then fails
// with PathNotFound and opening with FileNotFound, so "*.TXT" gives a different code for each.
Result OpenIn(Drive& d, const DirPath& dir, std::string_view name, bool create, FileMode mode,
              std::unique_ptr<FileHandle>& out) {
    if (name.empty()) return create ? Result::PathNotFound : Result::FileNotFound;
    if (name.find_first_of("*?") != std::string_view::npos) return create ? Result::PathNotFound : Result::FileNotFound;
    return create ? d.Create(dir, name, out) : d.Open(dir, name, mode, out);
}

// Opens or creates the file a DOS path names (shared with TextFile).
Result OpenOnDrive(std::string_view name, bool create, FileMode mode, std::unique_ptr<FileHandle>& out) {
    ResolvedName r;
    if (Result code = ResolveName(name, r); Failed(code)) return code;
    return OpenIn(*r.d, r.dir, r.name, create, mode, out);
}

// The mode passed on has no effect, since OpenIn leaves it unused when creating.
Result CreateFileHandle(std::string_view name, std::unique_ptr<FileHandle>& out) {
    return OpenOnDrive(name, true, FileMode::Write, out);
}

DosFile::DosFile() = default;
DosFile::~DosFile() = default;  // a created file that was not closed is discarded by its handle

bool DosFile::IsOpen() const { return h_ != nullptr; }

Result DosFile::Open(std::string_view name, FileMode mode) {
    // The old handle goes first, without a call to its Close here, so a file that was created and
    // not closed is discarded, and a name that fails to resolve leaves this object not open.
    h_.reset();
    return OpenOnDrive(name, false, mode, h_);
}

Result DosFile::Open(const Dir& dir, std::string_view name, FileMode mode) {
    h_.reset();
    return dir.Open(name, mode, h_);
}

Result DosFile::Create(std::string_view name) {
    h_.reset();
    return OpenOnDrive(name, true, FileMode::Write, h_);
}

Result DosFile::BlockRead(void* buf, std::uint32_t count, std::uint32_t& got) {
    // Set first so that the caller sees 0 bytes when no file is open.
    got = 0;
    if (!h_) return Result::FileNotOpen;
    return h_->Read(buf, count, got);
}

Result DosFile::BlockWrite(const void* buf, std::uint32_t count) {
    if (!h_) return Result::FileNotOpen;
    return h_->Write(buf, count);
}

Result DosFile::Seek(std::uint64_t pos) {
    if (!h_) return Result::FileNotOpen;
    return h_->Seek(pos);
}

Result DosFile::FileSize(std::uint64_t& size) {
    size = 0;
    if (!h_) return Result::FileNotOpen;
    return h_->Size(size);
}

Result DosFile::Close() {
    if (!h_) return Result::FileNotOpen;
    Result code = h_->Close();
    // The handle is dropped even when its Close fails: the code is reported once, and a second
    // Close gives FileNotOpen.
    h_.reset();
    return code;
}

}  // namespace plat::dos
