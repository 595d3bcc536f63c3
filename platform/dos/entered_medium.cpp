#include "platform/dos/entered_medium.h"

#include <algorithm>

#include "platform/media/medium_probe.h"

namespace plat {
namespace {

// A file of a drive as an image: reads go through its handle; nothing is written.
class FileImage final : public fat::ImageIo {
public:
    FileImage(std::unique_ptr<FileHandle> file, std::uint64_t size) : file_(std::move(file)), size_(size) {}
    ~FileImage() override { file_->Close(); }
    FileImage(const FileImage&) = delete;
    FileImage& operator=(const FileImage&) = delete;

    std::uint64_t Size() const override { return size_; }
    int ReadAt(std::uint64_t off, void* buf, std::size_t n) override {
        if (off > size_ || n > size_ - off) return fat::code::ReadFault;
        if (file_->Seek(off) != 0) return fat::code::ReadError;
        auto* out = static_cast<std::uint8_t*>(buf);
        while (n > 0) {
            const auto want = static_cast<std::uint32_t>(std::min<std::size_t>(n, 1U << 30));
            std::uint32_t got = 0;
            if (int r = file_->Read(out, want, got); r != 0) return r;
            if (got == 0) return fat::code::ReadFault;
            out += got;
            n -= got;
        }
        return 0;
    }
    int WriteAt(std::uint64_t, const void*, std::size_t) override { return fat::code::WriteProtected; }

private:
    std::unique_ptr<FileHandle> file_;
    std::uint64_t size_;
};

}  // namespace

int OpenEnteredImage(std::shared_ptr<fat::ImageIo> image, std::unique_ptr<Drive>& out) {
    fat::Medium m;
    if (int r = fat::ProbeMedium(std::move(image), std::nullopt, m)) return r;
    return fat::OpenMediumDrive(std::move(m), out);
}

int OpenImageFile(const dos::Dir& dir, std::string_view name, std::shared_ptr<fat::ImageIo>& out) {
    std::unique_ptr<FileHandle> file;
    if (dos::Result r = dir.Open(name, dos::FileMode::Read, file); Failed(r)) return dos::Number(r);
    std::uint64_t size = 0;
    if (int r = file->Size(size)) {
        file->Close();
        return r;
    }
    out = std::make_shared<FileImage>(std::move(file), size);
    return 0;
}

}  // namespace plat
