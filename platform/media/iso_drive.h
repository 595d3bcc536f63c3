// An ISO 9660 image as a read-only drive (made by the image drive, platform/media/
// image_drive.h): the disc's directories and files, its volume identifier as the
// label, no free space. Writing a file or a label fails with 150 (write-protected).
#pragma once

#include <map>
#include <memory>

#include "platform/dos_api/drive.h"
#include "platform/media/fat_io.h"
#include "platform/media/iso_joliet.h"
#include "platform/media/iso_volume.h"

namespace plat {

class IsoDrive final : public Drive {
public:
    IsoDrive(std::shared_ptr<fat::ImageIo> io, iso::IsoVolume vol)
        : io_(std::move(io)), vol_(std::move(vol)), joliet_(vol_) {}
    IsoDrive(const IsoDrive&) = delete;
    IsoDrive& operator=(const IsoDrive&) = delete;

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
    struct Listing {
        std::vector<iso::IsoEntry> entries;
        dos::Result result = dos::Result::Ok;
    };
    // The entries of a directory record, kept: a disc does not change. Each has its
    // long name: the Rock Ridge name, else the Joliet name, else the recorded name.
    const Listing& ListOf(const iso::IsoEntry& dir, bool isRoot);
    // The directory record of dir. Ok, 3, and the faults of ListDir.
    dos::Result ResolveDir(const DirPath& dir, iso::IsoEntry& out);
    // The entry called name in dir. Ok, 2, 3, and the faults of ListDir.
    dos::Result FindInDir(const DirPath& dir, std::string_view name, iso::IsoEntry& out);

    std::shared_ptr<fat::ImageIo> io_;
    iso::IsoVolume vol_;
    iso::JolietNames joliet_;                    // holds vol_
    std::map<std::uint64_t, Listing> listings_;  // by the directory's offset
    std::size_t listedEntries_ = 0;
};

// Reads the primary volume descriptor of an image as a drive. Ok; 157 when there is
// none; 100, 161.
dos::Result OpenIsoMedium(std::shared_ptr<fat::ImageIo> io, std::unique_ptr<Drive>& out);

}  // namespace plat
