// A stack of diskettes: a drive whose medium is one image file after another, as a
// user puts in the next diskette. The images are the files of a host folder in byte
// order of their names (names beginning with "." left out), or those a list file
// names, one a line (a relative path from the list's folder), in the list's order.
//
// Until the first AdvanceMedium there is no diskette in the drive, and after the last
// image none either: the drive is not ready (152). Each image is read as an image
// drive reads it (platform/media/image_drive.h); a label write goes to the image in the
// drive.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dos_api/drive.h"

namespace plat {

class ChangerDrive final : public Drive {
public:
    explicit ChangerDrive(std::string source) : source_(std::move(source)) {}

    // Puts the next image in; false when there is none left (the drive is then empty).
    // The folder or list is read at the first call.
    bool AdvanceMedium();
    // The host file name of the image in the drive, "" when there is none.
    std::string MediumName() const;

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
    std::string source_;  // the folder or the list file
    bool listed_ = false;
    std::vector<std::string> images_;
    std::size_t next_ = 0;
    std::string name_;
    std::unique_ptr<Drive> medium_;  // nullptr: no diskette in the drive
};

}  // namespace plat
