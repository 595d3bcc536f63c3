// The Joliet names of a disc's primary directories. The Joliet tree has directories of
// its own but points at the same file data as the primary tree, so it is matched to it
// by extent: a file of a primary directory takes the name of the file of the matching
// Joliet directory that has the same first block and length; a directory matches the
// Joliet directory whose subtree holds the same files. Where several match (empty files
// share their block), the one whose name is the primary name in other case is taken;
// where that leaves none or several, the entry gets no Joliet name.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/media/fat_io.h"
#include "platform/media/iso_volume.h"

namespace plat::iso {

class JolietNames {
public:
    explicit JolietNames(const IsoVolume& vol) : vol_(vol) {}

    // Gives each entry of the primary directory dir that has no long name its Joliet
    // name, and remembers the Joliet directories of its subdirectories. dir is the root
    // or a directory whose parent was named before.
    void Name(fat::ImageIo& io, const IsoEntry& dir, std::vector<IsoEntry>& entries);

private:
    enum class Tree { Primary, Joliet };
    // A hash of the files of a directory's subtree (their blocks and lengths); nullopt
    // where the subtree could not be read whole, is too deep or too large, or loops.
    std::optional<std::uint64_t> Signature(fat::ImageIo& io, Tree tree, const IsoEntry& dir, int depth);
    dos::Result List(fat::ImageIo& io, Tree tree, const IsoEntry& dir, std::vector<IsoEntry>& out) const;

    const IsoVolume& vol_;
    std::map<std::uint64_t, IsoEntry> counterparts_;                       // by the primary directory's offset
    std::map<std::uint64_t, std::optional<std::uint64_t>> signatures_[2];  // by the directory's offset
    std::size_t listed_ = 0;                                               // directories listed for signatures
};

}  // namespace plat::iso
