// FAT long names (VFAT): the entries of attribute 0Fh that stand before an 8.3 entry,
// each holding 13 UTF-16 characters of the name, the last part first.
//
//   0 order (1: bits 0-4 the part's number from 1, bit 6 on the last part)
//   1 characters 1-5 (10)   11 attribute 0Fh   12 type (0)   13 checksum of the 8.3
//   name (1)   14 characters 6-11 (12)   26 first cluster (0, 2)   28 characters 12-13 (4)
//
// A long name counts only when its parts come in order, complete, each with the
// checksum of the 8.3 entry that follows them; parts left without one (orphans, a
// name whose 8.3 entry another system rewrote) are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat::fat {

class LongNameParts {
public:
    // A slot of attribute 0Fh, in directory order.
    void Add(const std::uint8_t* slot);
    // Any other slot: the 8.3 entry the parts before it belong to. The long name in
    // UTF-8 when they make one for it, else empty; either way the parts are used up.
    std::string TakeFor(const std::uint8_t* entrySlot);
    void Reset() { parts_.clear(), next_ = 0; }

private:
    std::vector<char16_t> parts_;  // the characters, the last part first
    std::uint8_t checksum_ = 0;
    unsigned next_ = 0;  // the number of the part expected next (0: none is, or all came)
    unsigned count_ = 0;
};

// The checksum of an 8.3 name (the 11 bytes of an entry's name and extension).
std::uint8_t ShortNameChecksum(const std::uint8_t* name11);

}  // namespace plat::fat
