/*
 * Makes the copy that keeps an old catalog file, together with the companion file that belongs to
 * it. BackupName chooses the name, and the two copy functions each take the catalog's name and the
 * copy's name. Both copy in blocks of one mebibyte, stop at the first error and return it.
 */
#include "catalog/catalog_backup.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "catalog/companion_file.h"
#include "catalog/companion_open.h"
#include "platform/base/cp437_names.h"
#include "platform/dos/host_path_of.h"
#include "platform/dos/own_file.h"
#include "platform/dos_api/dos.h"
#include "platform/dos_api/dos_file.h"
#include "platform/dos_api/drive.h"
#include "platform/host/host_file.h"

std::string BackupName(std::string_view catalogName) {
    std::size_t nameFrom = catalogName.find_last_of(":\\/");
    nameFrom = nameFrom == std::string_view::npos ? 0 : nameFrom + 1;
    std::size_t dot = catalogName.rfind('.');
    // A dot before the last separator belongs to a directory. In A.B\CAT the dot is at 1 and the
    // name starts at 4, so the stem is the whole name and the copy is A.B\CAT.BAK.
    std::string_view stem = dot != std::string_view::npos && dot >= nameFrom ? catalogName.substr(0, dot) : catalogName;
    std::string_view extension = catalogName.substr(stem.size());
    return std::string(stem) + (plat::names::DosUpper(extension) == ".BAK" ? ".BK1" : ".BAK");
}

plat::dos::Result CopyToOwnFile(std::string_view catalogName, std::string_view to) {
    using plat::dos::Result;
    constexpr std::uint32_t kBlockBytes = 1 << 20;
    auto buf = std::make_unique_for_overwrite<char[]>(kBlockBytes);
    plat::dos::DosFile in;
    std::unique_ptr<plat::FileHandle> out;
    Result r = in.Open(catalogName);
    if (!Failed(r)) r = plat::CreateOwnFile(catalogName, to, out);
    // Starting got at 1 lets the loop make its first read; a read of 0 bytes then ends it.
    for (std::uint32_t got = 1; !Failed(r) && got > 0;) {
        r = in.BlockRead(buf.get(), kBlockBytes, got);
        if (!Failed(r) && got > 0) r = out->Write(buf.get(), got);
    }
    if (!Failed(r)) r = out->Close();  // a copy that failed is dropped unclosed
    (void)in.Close();                  // a file only read loses nothing by its close
    return r;
}

// Ok also covers the cases with nothing to copy, so it does not tell the caller that a companion
// now exists.
plat::dos::Result CopyCompanionTo(std::string_view catalogName, std::string_view to) {
    using plat::dos::Result;
    const std::optional<std::string> from = plat::HostPathOf(catalogName);
    const std::optional<std::string> copy = plat::OwnFileHostPath(catalogName, to);
    if (!from || !copy) return Result::Ok;  // on a disk image: no companions
    OpenedCompanion in = OpenCompanionOf(*from);
    if (!in.file) return Result::Ok;
    std::unique_ptr<plat::FileHandle> out;
    Result r = plat::ReplaceOwnFile(companion::CompanionPathOf(*copy), out);
    constexpr std::uint32_t kBlockBytes = 1 << 20;
    auto buf = std::make_unique_for_overwrite<char[]>(kBlockBytes);
    for (std::uint32_t got = 1; !Failed(r) && got > 0;) {
        r = in.file->Read(buf.get(), kBlockBytes, got);
        if (!Failed(r) && got > 0) r = out->Write(buf.get(), got);
    }
    // The close counts as part of the copy: its failure is returned like a failed write.
    if (!Failed(r)) r = out->Close();
    return r;
}
