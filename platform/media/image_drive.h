// A drive over a host image file: whatever the file holds (platform/media/medium_probe.h),
// a FAT volume (platform/media/fat_drive.h) or an ISO 9660 disc (platform/media/iso_drive.h). A
// CUE sheet's BIN files are opened beside it (platform/media/sibling_file.h).
//
// The file is opened at each call, so a changed file is a changed disk: what it holds
// is found again, and the FAT or directory tables read again, whenever the file is
// another one or has been written (its device, inode, size or times changed).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/dos_api/drive.h"
#include "platform/media/fat_io.h"

namespace plat {

class ImageDrive final : public Drive {
public:
    ImageDrive(std::string path, std::optional<int> partition, ImageWatch watch = ImageWatch::EachCall)
        : path_(std::move(path)), partition_(partition), watch_(watch) {}

    // Ok; 152 when the file is missing or unreadable; 157 when it holds no usable
    // medium; 100 or 161 when its tables cannot be read.
    dos::Result Ready() override;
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
    // The medium in the file as it is now; nullptr with the code when there is none.
    Drive* Medium(dos::Result& code);
    // call on the medium, or the code that there is none.
    template <typename Call>
    dos::Result OnMedium(Call call);

    std::string path_;
    std::optional<int> partition_;
    ImageWatch watch_;
    fat::ImageStamp stamp_;
    bool probed_ = false;
    dos::Result probeResult_ = dos::Result::Ok;
    std::unique_ptr<Drive> medium_;
};

}  // namespace plat
