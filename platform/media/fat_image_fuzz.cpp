// Fuzz target for the FAT image reader: the input is a disk image. Every directory
// is listed, every file's chain followed and read, the label read and rewritten.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/media/fat_dir.h"
#include "platform/media/fat_image.h"
#include "platform/media/fat_io.h"
#include "platform/media/fat_label.h"

namespace {

using namespace plat::fat;

// Reads a file's clusters whole, the last one included, so the tail past the file's size is read
// too.
void ReadFile(ImageIo& io, const FatVolume& vol, const FatEntry& e) {
    const Geometry& g = vol.geometry();
    // Chain takes a want of 0 as a directory walk up to the end mark, so an empty file must not
    // reach it.
    if (e.entry.size == 0 || e.firstCluster == 0) return;
    // Rounds up to whole clusters: 1025 bytes in 512-byte clusters give (1025 + 511) / 512 = 3.
    std::uint64_t need = (e.entry.size + g.ClusterBytes() - 1) / g.ClusterBytes();
    if (need > g.clusterCount) return;
    std::vector<std::uint32_t> chain;
    if (Failed(vol.Chain(e.firstCluster, static_cast<std::uint32_t>(need), chain))) return;
    std::vector<std::uint8_t> buf(static_cast<std::size_t>(g.ClusterBytes()));
    for (std::uint32_t c : chain) {
        if (Failed(io.ReadAt(g.ClusterOffset(c), buf.data(), buf.size()))) return;
    }
}

// dirs is shared by the whole walk while depth counts one path, so a directory entry that points
// back to an ancestor ends at nine levels or 64 directories.
void Walk(ImageIo& io, const FatVolume& vol, std::uint32_t cluster, int depth, int& dirs) {
    if (depth > 8 || ++dirs > 64) return;
    std::vector<FatEntry> entries;
    if (Failed(ListDir(io, vol, cluster, entries))) return;
    for (const FatEntry& e : entries) {
        if (e.entry.name == "." || e.entry.name == "..") continue;
        FatEntry found;
        (void)FindEntry(io, vol, cluster, e.entry.name.view(), found);
        if (e.entry.attr & plat::dos::attr::Directory) {
            if (vol.IsCluster(e.firstCluster)) Walk(io, vol, e.firstCluster, depth + 1, dirs);
        } else {
            ReadFile(io, vol, e);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The reader gets its own copy of the input, as the label write below changes the image and
    // data must stay as it was given.
    std::unique_ptr<ImageIo> io = MakeMemoryImage(std::vector<std::uint8_t>(data, data + size), true);
    FatVolume vol;
    if (Failed(vol.Load(*io))) return 0;
    (void)vol.FreeClusters();
    int dirs = 0;
    Walk(*io, vol, kRootCluster, 0, dirs);
    std::uint32_t cluster = 0;
    (void)ResolveDir(*io, vol, {"SUB", "NESTED"}, cluster);
    Str11 label;
    bool found = false;
    (void)ReadLabel(*io, vol, label, found);
    if (!Failed(WriteLabel(*io, vol, "FUZZ LABEL", 0x2821, 0))) (void)ReadLabel(*io, vol, label, found);
    return 0;
}
