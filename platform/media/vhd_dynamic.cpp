/*
 * Presents a sparse VHD as a flat disk behind the ImageIo interface. OpenDynamicVhd checks the
 * header, loads the block table into memory and hands both to a DynamicVhd, which turns each disk
 * offset into a file offset through that table. Reads and writes are cut at block borders, since
 * neighbouring blocks may lie anywhere in the file. The table does not change after opening: an
 * absent block reads as zeros and is never allocated by a write.
 */
#include "platform/media/vhd_dynamic.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace plat::fat {
namespace {

constexpr std::uint64_t kSector = 512;
constexpr std::size_t kHeaderBytes = 1024;
constexpr std::size_t kCookie = 0, kTableOffset = 16, kVersion = 24, kMaxEntries = 28, kBlockSize = 32;
constexpr std::size_t kChecksum = 36;
constexpr char kCookieText[] = "cxsparse";
constexpr std::uint32_t kVersion1 = 0x00010000;
constexpr std::uint32_t kUnused = 0xFFFFFFFF;
constexpr std::uint32_t kMinBlock = 512, kMaxBlock = 256u << 20;
// A disk larger than this is no disk Dexlo reads (the format stops at 2040 GiB).
constexpr std::uint64_t kMaxDisk = 2040ull << 30;

class DynamicVhd final : public ImageIo {
public:
    DynamicVhd(std::shared_ptr<ImageIo> file, std::vector<std::uint32_t> table, std::uint32_t blockBytes,
               std::uint64_t size)
        : file_(std::move(file)), table_(std::move(table)), blockBytes_(blockBytes), size_(size) {
        // One bit per sector, rounded up to bytes and then to whole sectors. A 2 MiB block has
        // 4096 sectors, so 512 bytes of bitmap; a 512-byte block needs one bit and still takes 512
        // bytes.
        const std::uint64_t bitmap = (std::uint64_t{blockBytes_} / kSector + 7) / 8;
        bitmapBytes_ = (bitmap + kSector - 1) / kSector * kSector;
    }

    std::uint64_t Size() const override { return size_; }

    dos::Result ReadAt(std::uint64_t off, void* buf, std::size_t n) override {
        // The subtraction comes after the test of off, so neither side can wrap as off + n could.
        // An empty read at the very end passes.
        if (off > size_ || n > size_ - off) return dos::Result::ReadFault;
        auto* p = static_cast<std::uint8_t*>(buf);
        while (n > 0) {
            const std::size_t step = Step(off, n);
            // The index stays inside the table because off is below size_ and the opener made one
            // entry for each started block.
            const std::uint32_t at = table_[static_cast<std::size_t>(off / blockBytes_)];
            if (at == kUnused) {
                std::memset(p, 0, step);
            } else if (dos::Result r = file_->ReadAt(DataOffset(at, off), p, step); Failed(r)) {
                return r;
            }
            p += step;
            off += step;
            n -= step;
        }
        return dos::Result::Ok;
    }

    dos::Result WriteAt(std::uint64_t off, const void* buf, std::size_t n) override {
        if (off > size_ || n > size_ - off) return dos::Result::SectorNotFound;
        // All blocks are checked before a byte is written, so a range that reaches an absent block
        // fails with the file unchanged.
        for (std::uint64_t o = off; o < off + n; o += Step(o, off + n - o)) {
            if (table_[static_cast<std::size_t>(o / blockBytes_)] == kUnused) return dos::Result::WriteProtected;
        }
        const auto* p = static_cast<const std::uint8_t*>(buf);
        while (n > 0) {
            const std::size_t step = Step(off, n);
            const std::uint32_t at = table_[static_cast<std::size_t>(off / blockBytes_)];
            if (dos::Result r = file_->WriteAt(DataOffset(at, off), p, step); Failed(r)) return r;
            // Data goes first, then its bits. A failure here or in a later block leaves the
            // earlier pieces written.
            if (dos::Result r = MarkWritten(at, off % blockBytes_, step); Failed(r)) return r;
            p += step;
            off += step;
            n -= step;
        }
        return dos::Result::Ok;
    }

private:
    // The bytes from off that lie in off's block, at most n.
    std::size_t Step(std::uint64_t off, std::size_t n) const {
        // With 2 MiB blocks, 1024 bytes at 2 MiB - 512 give a first step of 512 and then another
        // of 512.
        return static_cast<std::size_t>(std::min<std::uint64_t>(n, blockBytes_ - off % blockBytes_));
    }
    std::uint64_t DataOffset(std::uint32_t blockSector, std::uint64_t off) const {
        // Block sector 4 with a 512-byte bitmap and offset 1000 in the block give 2048 + 512 +
        // 1000 = 3560.
        return std::uint64_t{blockSector} * kSector + bitmapBytes_ + off % blockBytes_;
    }
    // Sets the bitmap bits (the first sector in the high bit) of the sectors written.
    dos::Result MarkWritten(std::uint32_t blockSector, std::uint64_t from, std::size_t n) {
        // Needs n above 0, which WriteAt's loop ensures. From 4096 for 1024 bytes, the sectors are
        // 8 and 9: byte 1 of the bitmap, masks 80h and 40h.
        const std::uint64_t first = from / kSector, last = (from + n - 1) / kSector;
        const std::uint64_t base = std::uint64_t{blockSector} * kSector;
        std::vector<std::uint8_t> bits(static_cast<std::size_t>(last / 8 - first / 8 + 1));
        // The old bytes are read first so that the bits of other sectors sharing them survive.
        if (dos::Result r = file_->ReadAt(base + first / 8, bits.data(), bits.size()); Failed(r)) return r;
        for (std::uint64_t s = first; s <= last; ++s)
            bits[static_cast<std::size_t>(s / 8 - first / 8)] |= static_cast<std::uint8_t>(0x80u >> (s % 8));
        return file_->WriteAt(base + first / 8, bits.data(), bits.size());
    }

    std::shared_ptr<ImageIo> file_;
    std::vector<std::uint32_t> table_;
    std::uint32_t blockBytes_;
    std::uint64_t size_;
    std::uint64_t bitmapBytes_ = 0;
};

}  // namespace

dos::Result OpenDynamicVhd(std::shared_ptr<ImageIo> file, const VhdFooter& footer, std::shared_ptr<ImageIo>& out) {
    if (footer.type != VhdType::Dynamic) return dos::Result::UnknownMedia;  // a differencing disk's parent is not read
    std::array<std::uint8_t, kHeaderBytes> h{};
    if (footer.dataOffset > file->Size() || h.size() > file->Size() - footer.dataOffset)
        return dos::Result::UnknownMedia;
    if (dos::Result r = file->ReadAt(footer.dataOffset, h.data(), h.size()); Failed(r)) return r;
    if (std::memcmp(h.data() + kCookie, kCookieText, 8) != 0 || Be32(h.data() + kVersion) != kVersion1) {
        return dos::Result::UnknownMedia;
    }
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < h.size(); ++i) {
        // The checksum's own four bytes count as zero, so they are left out of the sum.
        if (i < kChecksum || i >= kChecksum + 4) sum += h[i];
    }
    if (~sum != Be32(h.data() + kChecksum)) return dos::Result::UnknownMedia;

    const std::uint32_t blockBytes = Be32(h.data() + kBlockSize);
    // A power of two of at least 512 is also a whole number of sectors, which the bitmap
    // arithmetic relies on.
    if (blockBytes < kMinBlock || blockBytes > kMaxBlock || (blockBytes & (blockBytes - 1)) != 0) {
        return dos::Result::UnknownMedia;
    }
    const std::uint64_t size = footer.currentSize;
    if (size == 0 || size > kMaxDisk) return dos::Result::UnknownMedia;
    // Rounded up for a partial last block: 5 MiB in 2 MiB blocks needs 3 entries. The table may
    // have room for more; only these are loaded.
    const std::uint64_t blocks = (size + blockBytes - 1) / blockBytes;
    if (blocks > Be32(h.data() + kMaxEntries)) return dos::Result::UnknownMedia;
    const std::uint64_t tableAt = Be64(h.data() + kTableOffset);
    // Checked before the buffer is allocated, so a damaged header cannot ask for more memory than
    // the file has bytes.
    if (tableAt > file->Size() || blocks * 4 > file->Size() - tableAt) return dos::Result::UnknownMedia;

    std::vector<std::uint8_t> raw(static_cast<std::size_t>(blocks * 4));
    if (dos::Result r = file->ReadAt(tableAt, raw.data(), raw.size()); Failed(r)) return r;
    std::vector<std::uint32_t> table(static_cast<std::size_t>(blocks));
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = Be32(raw.data() + i * 4);
    // Set only here, so out keeps its old value on each failure.
    out = std::make_shared<DynamicVhd>(std::move(file), std::move(table), blockBytes, size);
    return dos::Result::Ok;
}

}  // namespace plat::fat
