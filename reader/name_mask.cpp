/*
 * Folds names and masks to DOS upper case and leaves the comparison to WildMatch. NameMatches
 * folds both texts on each call, while NameMask folds its mask once and keeps a byte table for the
 * names. Its constructor must fill that table before PairFilter::Prepare, which searches it
 * backwards for the bytes behind a mask character.
 */
#include "reader/name_mask.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>

#include "platform/base/cp437_names.h"
#include "reader/masks.h"

namespace {

// The folded copy of a text: in place for the short ones (names, masks), so that a
// search over a million entries allocates nothing.
class Folded {
public:
    explicit Folded(std::string_view s) {
        if (s.size() <= small_.size()) {
            for (std::size_t i = 0; i < s.size(); ++i)
                small_[i] = static_cast<char>(plat::names::DosUpper(static_cast<unsigned char>(s[i])));
            view_ = std::string_view(small_.data(), s.size());
        } else {
            large_ = plat::names::DosUpper(s);
            view_ = large_;
        }
    }
    // view_ points into the object's own small_ or large_, so a copied view would still refer to
    // the source's buffer.
    Folded(const Folded&) = delete;
    Folded& operator=(const Folded&) = delete;
    std::string_view view() const { return view_; }

private:
    std::array<char, 96> small_{};
    std::string large_;
    std::string_view view_;
};

}  // namespace

bool NameMatches(std::string_view name, std::string_view mask) {
    const Folded n(name), m(mask);
    return WildMatch(n.view(), m.view());
}

NameMask::NameMask(std::string_view mask) : mask_(plat::names::DosUpper(mask)) {
    for (std::size_t c = 0; c < fold_.size(); ++c)
        fold_[c] = static_cast<char>(plat::names::DosUpper(static_cast<unsigned char>(c)));
    literalHead_ = std::min(mask_.find_first_of("*?"), mask_.size());
    std::string_view longest;
    // Steps from wildcard to wildcard: ?TC? gives an empty run, then TC, then ends at 4. Of
    // equally long runs the first is kept.
    for (std::size_t at = 0; at < mask_.size();) {
        const std::size_t end = std::min(mask_.find_first_of("*?", at), mask_.size());
        if (end - at > longest.size()) longest = std::string_view(mask_).substr(at, end - at);
        at = end + 1;
    }
    pairs_.Prepare(longest, fold_);
}

void NameMask::PairFilter::Prepare(std::string_view run, const std::array<char, 256>& fold) {
    runLength = run.size();
    if (run.empty()) return;
    // The bytes that fold to c, in one test when they are one byte, or two that differ
    // in one bit (a letter and its small form).
    auto test = [&fold](char c, Bytes& bytes) {
        std::array<unsigned, kMaxBytes> from{};
        std::size_t count = 0;
        for (unsigned b = 0; b < 256; ++b) {
            if (fold[b] != c) continue;
            // A third source byte rules the character out, as with A, which comes from A, a and at
            // least one accented letter.
            if (count == from.size()) return false;
            from[count++] = b;
        }
        if (count == 1) {
            bytes.value = kLanes * from[0];
        } else if (count == 2 && std::has_single_bit(from[0] ^ from[1])) {
            // For C, from 0x43 and 0x63, either is 0x20 and value 0x63 in each lane.
            bytes.either = kLanes * (from[0] ^ from[1]);
            bytes.value = kLanes * (from[0] | from[1]);
        } else {
            return false;
        }
        return true;
    };
    // The max gives a run of one character its single pass, with p + 1 clamped back to that
    // character; MayHold then reads pair[0] alone.
    for (std::size_t p = 0; p + 1 < std::max<std::size_t>(run.size(), 2); ++p) {
        if (test(run[p], pair[0]) && test(run[std::min(p + 1, run.size() - 1)], pair[1])) {
            usable = true;
            return;
        }
    }
}

bool NameMask::MatchesWhole(std::string_view name) const {
    // Left uninitialised, because only the first name.size() bytes are written and then viewed.
    std::array<char, 96> folded;
    if (name.size() > folded.size()) return NameMatches(name, mask_);
    for (std::size_t i = 0; i < name.size(); ++i) folded[i] = fold_[static_cast<unsigned char>(name[i])];
    return WildMatch(std::string_view(folded.data(), name.size()), mask_);
}
