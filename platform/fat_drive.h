// A drive over a FAT12/FAT16 disk image file (made by MakeFatDrive, platform/drive.h).
//
// The image is read through the host file at each call, so a changed image is a
// changed diskette; the FAT is kept between calls while the file stays the same.
// Files are read-only here: writing or creating a file on an image fails with 150
// (write-protected). The volume label is written into the image.
#pragma once

#include <memory>
#include <string>

#include "platform/drive.h"
#include "platform/fat_image.h"
#include "platform/fat_io.h"

namespace plat {

namespace fat {
struct FatEntry;
}

class FatDrive final : public Drive {
public:
    explicit FatDrive(std::string imagePath) : path_(std::move(imagePath)) {}

    // 0; 152 when the image is missing or unreadable; 157 when it holds no FAT12 or
    // FAT16 volume; 158 or 100 when its FAT cannot be read.
    int Ready() override;
    int Lookup(const DirPath& dir, std::string_view name, DirEntry& found) override;
    bool CanEnter(const DirPath& dir) override;
    int List(const DirPath& dir, std::vector<DirEntry>& out) override;
    int Open(const DirPath& dir, std::string_view name, dos::FileMode mode,
             std::unique_ptr<FileHandle>& out) override;
    int Create(const DirPath& dir, std::string_view name, std::unique_ptr<FileHandle>& out) override;
    int DiskFree(dos::DiskFreeInfo& info) override;
    int GetLabel(Str11& label, bool& found) override;
    int SetLabel(std::string_view label11) override;

private:
    // Opens the image and brings the cached boot sector and FAT up to date.
    int Begin(std::unique_ptr<fat::ImageIo>& io);
    // Begin, then the first cluster of dir.
    int BeginInDir(const DirPath& dir, std::unique_ptr<fat::ImageIo>& io, std::uint32_t& cluster);
    // BeginInDir, then the entry called name in dir.
    int BeginAtEntry(const DirPath& dir, std::string_view name, std::unique_ptr<fat::ImageIo>& io,
                     fat::FatEntry& e);

    std::string path_;
    fat::ImageStamp stamp_;
    bool loaded_ = false;
    int loadResult_ = 0;
    fat::FatVolume vol_;
};

}  // namespace plat
