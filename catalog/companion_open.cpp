/*
 * Chooses between the two names a catalog's companion may have. Each name is opened and its header
 * parsed; a lone file is taken whatever its header says, and two are told apart by comparing the
 * recorded length, then the CRC, with the catalog file itself. The chosen handle moves to the
 * caller.
 */
#include "catalog/companion_open.h"

#include <optional>
#include <vector>

#include "catalog/companion_file.h"
#include "catalog/file_crc.h"
#include "platform/dos_api/drive.h"
#include "platform/host/host_file.h"

namespace {

struct Candidate {
    OpenedCompanion opened;
    // Empty when the header is short, lacks its newline or does not parse; the file is still a
    // candidate.
    std::optional<companion::CatalogSum> sum;
};

Candidate Open(const std::string& path) {
    Candidate c;
    if (!plat::HostNameTaken(path)) return c;
    if (Failed(plat::OpenHostFile(path, plat::dos::FileMode::Read, false, c.opened.file))) return c;
    c.opened.name = path;
    // Header lines have one length whatever the sum, so an empty sum's line gives the read size.
    std::string header(companion::HeaderLine({}).size(), '\0');
    std::uint32_t got = 0;
    if (!Failed(c.opened.file->Read(header.data(), static_cast<std::uint32_t>(header.size()), got)) &&
        got == header.size() && header.back() == '\n') {
        header.pop_back();
        c.sum = companion::ParseHeader(header);
    }
    (void)c.opened.file->Seek(0);
    return c;
}

// The catalog file's length and CRC-32 as they are now.
std::optional<companion::CatalogSum> SumOf(const std::string& catalogPath, bool withCrc) {
    std::unique_ptr<plat::FileHandle> file;
    if (Failed(plat::OpenHostFile(catalogPath, plat::dos::FileMode::Read, false, file))) return std::nullopt;
    companion::CatalogSum sum;
    if (Failed(file->Size(sum.length))) return std::nullopt;
    // Here crc is not computed, so only the length may be compared.
    if (!withCrc) return sum;
    std::vector<char> block(std::size_t{1} << 20);
    std::uint32_t crc = 0;
    for (;;) {
        std::uint32_t got = 0;
        if (Failed(file->Read(block.data(), static_cast<std::uint32_t>(block.size()), got))) return std::nullopt;
        if (got == 0) break;
        crc = file_crc::Crc32(crc, {block.data(), got});
    }
    sum.crc = crc;
    return sum;
}

}  // namespace

OpenedCompanion OpenCompanionOf(const std::string& catalogPath) {
    const std::string own = companion::CompanionPathOf(catalogPath);
    Candidate mine = Open(own);
    Candidate pending = Open(companion::PendingPathOf(own));
    if (!pending.opened.file) return std::move(mine.opened);
    if (!mine.opened.file) return std::move(pending.opened);
    // Both: a save stopped between its renames. The one saved with this catalog.
    std::optional<companion::CatalogSum> now = SumOf(catalogPath, false);
    // False for both when the catalog cannot be opened or sized.
    auto lengthFits = [&](const Candidate& c) { return now && c.sum && c.sum->length == now->length; };
    // Lengths 500 and 480 beside a 500-byte catalog settle it here, without reading the whole
    // catalog for its CRC.
    if (lengthFits(mine) != lengthFits(pending)) return std::move(lengthFits(mine) ? mine.opened : pending.opened);
    now = SumOf(catalogPath, true);
    // The pending file wins only by matching alone; a tie, no match or an unreadable catalog
    // leaves the companion's own name.
    if (now && pending.sum == now && mine.sum != now) return std::move(pending.opened);
    return std::move(mine.opened);
}
