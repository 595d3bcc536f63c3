// FILE_ID.DIZ out of a ZIP: found in the central directory, its local header read for
// where the data starts, and the data stored or inflated with zlib.
#include <optional>
#include <string>
#include <vector>

#include "archive/description_member.h"
#include "archive/le_bytes.h"
#include "archive/zip_end.h"
#include "archive/zip_headers.h"
#include "archive/zlib_inflater.h"

namespace arch {

namespace {

// A central directory larger than this is not searched for a description.
constexpr std::uint64_t kMaxCentralDirectory = 4u << 20;

struct Located {
    int rank = 0;
    std::uint16_t method = 0;
    std::uint32_t packed = 0;
    std::uint64_t localHeader = 0;  // in the file
};

std::optional<Located> FindMember(Bytes dir, std::uint64_t prefix) {
    std::optional<Located> best;
    std::uint64_t off = 0;
    while (HasBytesAt(dir, off, kZipCentralSignature) && Fits(dir, off, zip::kCentralHeaderSize)) {
        const std::uint8_t* h = &dir[static_cast<std::size_t>(off)];
        const std::uint16_t nameLength = Le16(h + zip::kCenOffNameLength);
        if (!Fits(dir, off + zip::kCentralHeaderSize, nameLength)) break;
        const std::optional<int> rank = DescriptionRank(TextAt(dir, off + zip::kCentralHeaderSize, nameLength));
        if (rank && (!best || *rank < best->rank) && (Le16(h + zip::kCenOffFlags) & zip::kFlagEncrypted) == 0)
            best = Located{*rank, Le16(h + zip::kCenOffMethod), Le32(h + zip::kCenOffPackedSize),
                           prefix + Le32(h + zip::kCenOffLocalHeader)};
        off += zip::CentralHeaderLength(h);
    }
    return best;
}

std::optional<std::string> Inflate(const std::vector<std::uint8_t>& packed) {
    ZlibInflater inflater(kRawDeflate);
    if (!inflater.Ready()) return std::nullopt;
    z_stream& z = inflater.Stream();
    std::string out(kMaxDescriptionBytes, '\0');
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int r = inflate(&z, Z_FINISH);
    const std::size_t made = out.size() - z.avail_out;
    // Output cut at the bound is kept; a stream damaged before it ends is not.
    if (r != Z_STREAM_END && !(r == Z_BUF_ERROR && z.avail_out == 0)) return std::nullopt;
    out.resize(made);
    return out;
}

}  // namespace

std::optional<std::string> ReadZipDescription(ByteSource& source) {
    const std::optional<ZipCentralDirectory> cd = FindZipCentralDirectory(source);
    if (!cd || cd->size > kMaxCentralDirectory) return std::nullopt;
    std::vector<std::uint8_t> dir(static_cast<std::size_t>(cd->size));
    if (!ReadFull(source, cd->pos, dir)) return std::nullopt;
    const std::optional<Located> m = FindMember(dir, cd->prefix);
    if (!m || m->packed > kMaxDescriptionPacked) return std::nullopt;
    if (m->method != zip::kMethodStored && m->method != zip::kMethodDeflated) return std::nullopt;

    const std::optional<std::uint64_t> dataAt = zip::DataStart(source, m->localHeader);
    if (!dataAt) return std::nullopt;
    std::vector<std::uint8_t> packed(m->packed);
    if (!ReadFull(source, *dataAt, packed)) return std::nullopt;
    if (m->method == zip::kMethodDeflated) return Inflate(packed);
    return std::string(packed.begin(), packed.end());
}

}  // namespace arch
