#include "platform/media/imd_image.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "platform/media/fat_image.h"

namespace plat::fat {
namespace {

constexpr char kMagic[] = "IMD ";
constexpr std::uint8_t kCommentEnd = 0x1A;
constexpr std::uint8_t kMaxMode = 5, kMaxSizeCode = 6;
constexpr std::uint8_t kCylinderMapFlag = 0x80, kHeadMapFlag = 0x40, kHeadMask = 0x0F;
constexpr std::uint8_t kMaxRecordType = 8;
// More than any diskette (2.88M): the largest file this reads, and the largest image.
constexpr std::uint64_t kMaxFileBytes = 16ull << 20;
constexpr std::uint64_t kMaxImageBytes = 8ull << 20;

enum class SectorState : std::uint8_t { Missing, Good, DataError };

struct Sector {
    unsigned cylinder = 0, head = 0, number = 0;
    SectorState state = SectorState::Missing;
    bool filled = false;  // all bytes the same value
    std::uint8_t fill = 0;
    std::size_t dataAt = 0;  // offset of its bytes in the file
};

// A cursor over the file's bytes that never passes their end.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& b) : b_(b) {}
    bool AtEnd() const { return at_ >= b_.size(); }
    std::size_t pos() const { return at_; }
    bool Take(std::size_t n, const std::uint8_t*& p) {
        if (n > b_.size() - at_) return false;
        p = b_.data() + at_;
        at_ += n;
        return true;
    }
    bool Byte(std::uint8_t& v) {
        const std::uint8_t* p = nullptr;
        if (!Take(1, p)) return false;
        v = *p;
        return true;
    }
    void Seek(std::size_t at) { at_ = at; }

private:
    const std::vector<std::uint8_t>& b_;
    std::size_t at_ = 0;
};

// One track record: its sectors are appended; false when it is damaged.
bool ReadTrack(Reader& r, std::optional<std::uint8_t>& sizeCode, std::vector<Sector>& out) {
    const std::uint8_t* h = nullptr;
    if (!r.Take(5, h)) return false;
    std::uint8_t mode = h[0], cylinder = h[1], headByte = h[2], count = h[3], code = h[4];
    if (mode > kMaxMode || code > kMaxSizeCode) return false;  // FFh (sizes per sector) is not read
    if (count == 0) return true;
    if (sizeCode && *sizeCode != code) return false;
    sizeCode = code;
    const std::uint8_t *numbers = nullptr, *cylinders = nullptr, *heads = nullptr;
    if (!r.Take(count, numbers)) return false;
    if ((headByte & kCylinderMapFlag) && !r.Take(count, cylinders)) return false;
    if ((headByte & kHeadMapFlag) && !r.Take(count, heads)) return false;
    const std::size_t size = std::size_t{128} << code;
    for (std::size_t i = 0; i < count; ++i) {
        Sector s;
        s.cylinder = cylinders ? cylinders[i] : cylinder;
        s.head = heads ? (heads[i] & kHeadMask) : (headByte & kHeadMask);
        s.number = numbers[i];
        std::uint8_t type = 0;
        if (!r.Byte(type) || type > kMaxRecordType) return false;
        if (type != 0) {
            s.state = type >= 5 ? SectorState::DataError : SectorState::Good;
            s.filled = type % 2 == 0;
            s.dataAt = r.pos();
            const std::uint8_t* data = nullptr;
            if (!r.Take(s.filled ? 1 : size, data)) return false;
            s.fill = *data;
        }
        out.push_back(s);
    }
    return true;
}

// The decoded sectors, each with its state.
class SectorImage final : public ImageIo {
public:
    SectorImage(std::vector<std::uint8_t> bytes, std::vector<SectorState> states, std::size_t sectorBytes)
        : bytes_(std::move(bytes)), states_(std::move(states)), sectorBytes_(sectorBytes) {}

    std::uint64_t Size() const override { return bytes_.size(); }

    dos::Result ReadAt(std::uint64_t off, void* buf, std::size_t n) override {
        if (off > bytes_.size() || n > bytes_.size() - off) return dos::Result::ReadFault;
        if (n == 0) return dos::Result::Ok;
        for (std::uint64_t s = off / sectorBytes_; s <= (off + n - 1) / sectorBytes_; ++s) {
            SectorState st = states_[static_cast<std::size_t>(s)];
            if (st == SectorState::Missing) return dos::Result::SectorNotFound;
            if (st == SectorState::DataError) return dos::Result::CrcError;
        }
        std::memcpy(buf, bytes_.data() + off, n);
        return dos::Result::Ok;
    }

    dos::Result WriteAt(std::uint64_t, const void*, std::size_t) override { return dos::Result::WriteProtected; }

private:
    std::vector<std::uint8_t> bytes_;
    std::vector<SectorState> states_;
    std::size_t sectorBytes_;
};

// The sectors one track record holds: how many, and its lowest sector number.
struct TrackShape {
    unsigned count = 0, lowest = 0;
};

TrackShape ShapeOf(const std::vector<Sector>& sectors, std::size_t from) {
    TrackShape t;
    t.lowest = 255;
    for (std::size_t i = from; i < sectors.size(); ++i) t.lowest = std::min(t.lowest, sectors[i].number);
    t.count = static_cast<unsigned>(sectors.size() - from);
    return t;
}

// The value most tracks share; the smaller one on a tie.
template <typename Field>
unsigned MostCommon(const std::vector<TrackShape>& shapes, Field field) {
    std::map<unsigned, unsigned> seen;
    for (const TrackShape& t : shapes) ++seen[field(t)];
    unsigned best = 0, times = 0;
    for (auto [value, n] : seen) {
        if (n > times) best = value, times = n;
    }
    return best;
}

// Where the sectors go: cylinders and heads as the IDs name them, and the run of
// sector numbers that most tracks have. Each sector is placed by its own ID, so one
// stray number on one track moves no other sector.
struct Layout {
    unsigned cylinders = 0, heads = 0, lowest = 1, perTrack = 0;
};

Layout LayoutOf(const std::vector<Sector>& sectors, const std::vector<TrackShape>& shapes) {
    Layout l;
    for (const Sector& s : sectors) {
        l.cylinders = std::max(l.cylinders, s.cylinder + 1);
        l.heads = std::max(l.heads, s.head + 1);
    }
    l.lowest = MostCommon(shapes, [](const TrackShape& t) { return t.lowest; });
    l.perTrack = std::max(1u, MostCommon(shapes, [](const TrackShape& t) { return t.count; }));
    return l;
}

std::optional<std::uint64_t> IndexOf(const Sector& s, const Layout& l) {
    if (s.number < l.lowest || s.number - l.lowest >= l.perTrack) return std::nullopt;
    return (std::uint64_t{s.cylinder} * l.heads + s.head) * l.perTrack + (s.number - l.lowest);
}

// The sector count the boot sector gives (its BPB), or 0 when it was not recorded or
// gives none for sectors of this size.
std::uint64_t BootSectorCount(const std::vector<std::uint8_t>& file, const std::vector<Sector>& sectors,
                              const Layout& l, std::uint64_t sectorBytes) {
    constexpr std::size_t kBytesPerSector = 11, kTotal16 = 19, kTotal32 = 32;
    for (const Sector& s : sectors) {
        if (IndexOf(s, l) != std::uint64_t{0} || s.state != SectorState::Good || s.filled) continue;
        if (sectorBytes < kTotal32 + 4) return 0;
        const std::uint8_t* boot = file.data() + s.dataAt;
        if (Le16(boot + kBytesPerSector) != sectorBytes) return 0;
        std::uint64_t total = Le16(boot + kTotal16);
        return total != 0 ? total : Le32(boot + kTotal32);
    }
    return 0;
}

}  // namespace

bool IsImageDisk(ImageIo& file) {
    char head[4];
    return file.Size() >= sizeof head && !Failed(file.ReadAt(0, head, sizeof head)) &&
           std::memcmp(head, kMagic, sizeof head) == 0;
}

dos::Result DecodeImageDisk(ImageIo& file, std::shared_ptr<ImageIo>& out) {
    if (!IsImageDisk(file) || file.Size() > kMaxFileBytes) return dos::Result::UnknownMedia;
    std::vector<std::uint8_t> b(static_cast<std::size_t>(file.Size()));
    if (dos::Result r = file.ReadAt(0, b.data(), b.size()); Failed(r)) return r;

    auto end = std::find(b.begin(), b.end(), kCommentEnd);
    if (end == b.end()) return dos::Result::UnknownMedia;
    Reader r(b);
    r.Seek(static_cast<std::size_t>(end - b.begin()) + 1);
    std::optional<std::uint8_t> sizeCode;
    std::vector<Sector> sectors;
    std::vector<TrackShape> shapes;
    // A file cut short or spoilt further on keeps the tracks before the damage; the
    // sectors of the rest are not recorded.
    while (!r.AtEnd()) {
        const std::size_t before = sectors.size();
        const bool whole = ReadTrack(r, sizeCode, sectors);
        if (sectors.size() > before) shapes.push_back(ShapeOf(sectors, before));
        if (!whole) break;
    }
    if (sectors.empty() || !sizeCode) return dos::Result::UnknownMedia;

    const std::uint64_t sectorBytes = std::uint64_t{128} << *sizeCode;
    Layout layout = LayoutOf(sectors, shapes);
    std::uint64_t count = std::uint64_t{layout.cylinders} * layout.heads * layout.perTrack;
    if (count * sectorBytes > kMaxImageBytes) return dos::Result::UnknownMedia;
    // A diskette whose last tracks are missing is still as large as its boot sector says.
    count = std::max(count, BootSectorCount(b, sectors, layout, sectorBytes));
    if (count * sectorBytes > kMaxImageBytes) return dos::Result::UnknownMedia;

    std::vector<std::uint8_t> image(static_cast<std::size_t>(count * sectorBytes), 0);
    std::vector<SectorState> states(static_cast<std::size_t>(count), SectorState::Missing);
    for (const Sector& s : sectors) {
        std::optional<std::uint64_t> index = IndexOf(s, layout);
        if (!index || *index >= count) continue;  // an ID outside the track's run of sectors
        const auto at = static_cast<std::size_t>(*index);
        if (states[at] != SectorState::Missing || s.state == SectorState::Missing) continue;  // the first copy counts
        states[at] = s.state;
        std::uint8_t* dst = image.data() + at * sectorBytes;
        if (s.filled) {
            std::memset(dst, s.fill, static_cast<std::size_t>(sectorBytes));
        } else {
            std::memcpy(dst, b.data() + s.dataAt, static_cast<std::size_t>(sectorBytes));
        }
    }
    out = std::make_shared<SectorImage>(std::move(image), std::move(states), static_cast<std::size_t>(sectorBytes));
    return dos::Result::Ok;
}

}  // namespace plat::fat
