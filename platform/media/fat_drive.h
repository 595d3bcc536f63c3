// The FAT volume an image holds, as a drive: a whole diskette or superfloppy image,
// one partition of a hard-disk image, or a decoded ImageDisk file. The image drive
// (platform/media/image_drive.h) makes one for each state of its host file.
//
// Files are read-only here: writing or creating a file fails with 150 (write-
// protected). The volume label is written into the image.
#pragma once

#include <memory>

#include "platform/dos_api/drive.h"
#include "platform/media/fat_image.h"
#include "platform/media/fat_io.h"

namespace plat {

namespace fat {
struct FatEntry;
}

class FatDrive final : public Drive {
public:
    FatDrive(std::shared_ptr<fat::ImageIo> io, fat::FatVolume vol) : io_(std::move(io)), vol_(std::move(vol)) {}

    dos::Result Ready() override { return dos::Result::Ok; }
    dos::Result Lookup(const DirPath& dir, std::string_view name, DirEntry& found) override;
    bool CanEnter(const DirPath& dir) override;
    dos::Result List(const DirPath& dir, std::vector<DirEntry>& out,
                     std::optional<std::uint64_t>* failedSector = nullptr) override;
    dos::Result Open(const DirPath& dir, std::string_view name, dos::FileMode mode,
                     std::unique_ptr<FileHandle>& out) override;
    dos::Result Create(const DirPath& dir, std::string_view name, std::unique_ptr<FileHandle>& out) override;
    dos::Result DiskFree(dos::DiskFreeInfo& info) override;
    dos::Result GetLabel(Str11& label, bool& found) override;
    dos::Result SetLabel(std::string_view label11) override;
    std::optional<dos::DirIdentity> Identity(const DirPath& dir) override;

private:
    // The entry called name in dir.
    dos::Result FindInDir(const DirPath& dir, std::string_view name, fat::FatEntry& e);

    std::shared_ptr<fat::ImageIo> io_;
    fat::FatVolume vol_;
};

// Loads the FAT volume of an image as a drive. Ok; 157 when it holds none; 100, 161
// when its FAT cannot be read.
dos::Result OpenFatMedium(std::shared_ptr<fat::ImageIo> io, std::unique_ptr<Drive>& out);

}  // namespace plat
