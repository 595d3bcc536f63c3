/*
 * Turns an image file found inside a volume into a drive of its own. The file is opened through
 * its directory and wrapped as a read-only ImageIo, which the medium probe reads to find what the
 * image holds; the medium found is then opened as a drive. For a sheet, the probe also gets a
 * callback that opens the data files named in it, after each name has been checked and put in DOS
 * form.
 */
#include "platform/dos/entered_medium.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/media/medium_probe.h"

namespace plat {
namespace {

// A file of a drive as an image: reads go through its handle; nothing is written.
class FileImage final : public fat::ImageIo {
public:
    FileImage(std::unique_ptr<FileHandle> file, std::uint64_t size) : file_(std::move(file)), size_(size) {}
    // The handle belongs to this object and is closed with it; a failed close has no one to report
    // to, and nothing was written.
    ~FileImage() override { (void)file_->Close(); }
    FileImage(const FileImage&) = delete;
    FileImage& operator=(const FileImage&) = delete;

    std::uint64_t Size() const override { return size_; }
    dos::Result ReadAt(std::uint64_t off, void* buf, std::size_t n) override {
        // The order matters: once off is known to be at most size_, size_ - off cannot wrap,
        // whereas off + n could overflow.
        if (off > size_ || n > size_ - off) return dos::Result::ReadFault;
        if (Failed(file_->Seek(off))) return dos::Result::ReadError;
        auto* out = static_cast<std::uint8_t*>(buf);
        while (n > 0) {
            // Read counts in 32 bits, so a larger request is split into pieces of at most 1 GiB.
            const auto want = static_cast<std::uint32_t>(std::min<std::size_t>(n, 1U << 30));
            std::uint32_t got = 0;
            if (dos::Result r = file_->Read(out, want, got); Failed(r)) return r;
            // The range was checked against size_, so an early end means the file gave less than
            // its stated size; without this test the loop would never finish.
            if (got == 0) return dos::Result::ReadFault;
            out += got;
            n -= got;
        }
        return dos::Result::Ok;
    }
    dos::Result WriteAt(std::uint64_t, const void*, std::size_t) override { return dos::Result::WriteProtected; }

private:
    std::unique_ptr<FileHandle> file_;
    std::uint64_t size_;
};

}  // namespace

dos::Result OpenEnteredImage(std::shared_ptr<fat::ImageIo> image, std::unique_ptr<Drive>& out) {
    fat::Medium m;
    if (dos::Result r = fat::ProbeMedium(std::move(image), std::nullopt, m); Failed(r)) return r;
    return fat::OpenMediumDrive(std::move(m), out);
}

dos::Result OpenImageFile(const dos::Dir& dir, std::string_view name, std::shared_ptr<fat::ImageIo>& out) {
    std::unique_ptr<FileHandle> file;
    if (dos::Result r = dir.Open(name, dos::FileMode::Read, file); Failed(r)) return r;
    std::uint64_t size = 0;
    // No FileImage owns the handle yet, so it is closed here, and the code from Size is the one
    // returned.
    if (dos::Result r = file->Size(size); Failed(r)) {
        (void)file->Close();
        return r;
    }
    out = std::make_shared<FileImage>(std::move(file), size);
    return dos::Result::Ok;
}

std::optional<std::string> SheetFilePath(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find(':') != std::string_view::npos)
        return std::nullopt;
    std::string path(name);
    std::replace(path.begin(), path.end(), '/', '\\');
    // Checks whole parts only: "a/../b" is refused, "a..b" is kept. With no further separator, end
    // is the text's length and the next at lies past it, which ends the loop.
    for (std::size_t at = 0; at <= path.size();) {
        const std::size_t end = std::min(path.find('\\', at), path.size());
        if (path.compare(at, end - at, "..") == 0 && end - at == 2) return std::nullopt;
        at = end + 1;
    }
    return path;
}

dos::Result OpenSheetMedium(std::shared_ptr<fat::ImageIo> sheet, const fat::SiblingOpener& siblings,
                            std::unique_ptr<Drive>& out) {
    fat::Medium m;
    if (dos::Result r = fat::ProbeMedium(std::move(sheet), std::nullopt, m, siblings); Failed(r)) return r;
    return fat::OpenMediumDrive(std::move(m), out);
}

dos::Result OpenSheetImage(const dos::Dir& dir, std::string_view name, std::unique_ptr<Drive>& out) {
    std::shared_ptr<fat::ImageIo> sheet;
    if (dos::Result r = OpenImageFile(dir, name, sheet); Failed(r)) return r;
    // Holds dir by reference, so it must not be called after dir is gone. A refused name and a
    // failed open both give nullptr.
    const fat::SiblingOpener siblings = [&dir](std::string_view file) -> std::shared_ptr<fat::ImageIo> {
        std::optional<std::string> path = SheetFilePath(file);
        std::shared_ptr<fat::ImageIo> io;
        if (!path || Failed(OpenImageFile(dir, *path, io))) return nullptr;
        return io;
    };
    return OpenSheetMedium(std::move(sheet), siblings, out);
}

}  // namespace plat
