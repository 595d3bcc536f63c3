// File names against masks as DOS compares them: without regard to case, both folded
// by the upper-case table of names (a -> A, é -> É, ü -> Ü), so that `*.TXT` finds an
// archive member stored as readme.txt and `*é*` finds CAFÉ.TXT.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/base/pstring.h"

// Whether the whole of name matches the wildcard mask, case folded as above.
bool NameMatches(std::string_view name, std::string_view mask);

// The same for one mask and many names (a search over a catalog file): the mask is
// folded once, each name through a table.
class NameMask {
public:
    explicit NameMask(std::string_view mask);
    // The first byte is tested here, inline: most names of a search fail there.
    bool Matches(std::string_view name) const {
        if (literalHead_ > 0 && (name.empty() || fold_[static_cast<unsigned char>(name[0])] != mask_[0])) return false;
        if (pairs_.usable && !pairs_.MayHold(name)) return false;
        return MatchesWhole(name);
    }
    // A name in a catalog node: the same, with the look for the pair at fixed places
    // of its buffer.
    template <std::size_t N>
    bool Matches(const PString<N>& name) const {
        if (literalHead_ > 0 && (name.empty() || fold_[name.byte(0)] != mask_[0])) return false;
        if (pairs_.usable && !pairs_.MayHoldIn(name)) return false;
        return MatchesWhole(name.view());
    }

private:
    bool MatchesWhole(std::string_view name) const;

    // Every run of plain characters of a mask stands in a name it matches. Two
    // neighbours of the mask's longest run (or its one character) are looked for in 8
    // bytes of the name at a time: most names of a search for *NOMATCH* fail there
    // without being folded. The pair is one whose characters fold from one byte, or
    // from two that differ in one bit (C and c); without one there is no filter.
    struct PairFilter {
        static constexpr std::size_t kMaxBytes = 2;
        // The bytes that fold to a character: those b with (b | either) == value, in
        // every lane.
        struct Bytes {
            std::uint64_t either = 0, value = 0;
        };
        bool usable = false;
        std::size_t runLength = 0;
        std::array<Bytes, 2> pair{};

        void Prepare(std::string_view run, const std::array<char, 256>& fold);
        // False when name cannot hold the run (names of 4 to 15 bytes are looked at;
        // others are let through unless shorter than the run).
        bool MayHold(std::string_view name) const {
            const std::size_t n = name.size();
            if (runLength > n) return false;
            if (n < 4 || n > 15) return true;
            // The first and the last 8 bytes (4 below 8) cover the name and every pair
            // of neighbours in it.
            const std::size_t part = n >= 8 ? 8 : 4;
            const std::uint64_t head = Load(name.data(), part), tail = Load(name.data() + n - part, part);
            if (runLength == 1) return (Found(head, pair[0]) | Found(tail, pair[0])) != 0;
            return (Pairs(head) | Pairs(tail)) != 0;
        }

        // The same for a name in a buffer of N bytes: 8 at its start and 8 at its end,
        // the lanes past the name's end set aside, and no branch on the name's length.
        template <std::size_t N>
        bool MayHoldIn(const PString<N>& name) const {
            static_assert(N >= 8 && N <= 15, "two loads of 8 cover every pair of neighbours");
            const auto n = static_cast<std::ptrdiff_t>(name.size());
            const std::uint64_t head = Load(name.data(), 8), tail = Load(name.data() + N - 8, 8);
            const std::uint64_t headIn = LanesBelow(n), tailIn = LanesBelow(n - static_cast<std::ptrdiff_t>(N - 8));
            const std::uint64_t hits = runLength == 1
                                           ? (Found(head, pair[0]) & headIn) | (Found(tail, pair[0]) & tailIn)
                                           : Pairs(head, headIn) | Pairs(tail, tailIn);
            return (hits != 0) & (n >= static_cast<std::ptrdiff_t>(runLength));
        }

    private:
        static constexpr std::uint64_t kHigh = 0x8080808080808080ULL, kLanes = 0x0101010101010101ULL;
        // The high bits of the first k lanes, k from -8 to 16 (none below 0, all 8 from
        // 8 on): looked up, as a branch on a name's length would go wrong half the time.
        static constexpr std::array<std::uint64_t, 25> kLanesBelow = [] {
            std::array<std::uint64_t, 25> lanes{};
            for (int k = 1; k < 25 - 8; ++k) {
                const std::uint64_t below = k >= 8 ? ~0ULL : (1ULL << (8 * k)) - 1;
                lanes[static_cast<std::size_t>(k + 8)] =
                    (std::endian::native == std::endian::little ? below : __builtin_bswap64(below)) & kHigh;
            }
            return lanes;
        }();
        static std::uint64_t LanesBelow(std::ptrdiff_t k) { return kLanesBelow[static_cast<std::size_t>(k + 8)]; }
        // 8 or 4 bytes at p; the lanes of the missing 4 hold zero, which no mask
        // character folds from.
        static std::uint64_t Load(const char* p, std::size_t bytes) {
            if (bytes == 8) {
                std::uint64_t w;
                std::memcpy(&w, p, sizeof w);
                return w;
            }
            std::uint32_t w;
            std::memcpy(&w, p, sizeof w);
            return std::endian::native == std::endian::little ? w : std::uint64_t{w} << 32;
        }
        // The high bit of each byte of w that is one of bytes, and perhaps of some
        // after such a byte (a borrow runs on from it): a filter may let a few too many
        // names through, never one too few.
        static std::uint64_t Found(std::uint64_t w, const Bytes& bytes) {
            const std::uint64_t x = (w | bytes.either) ^ bytes.value;
            return (x - kLanes) & ~x & kHigh;
        }
        // The bytes of w (those of the lanes in) that hold the pair's first, followed
        // by its second.
        std::uint64_t Pairs(std::uint64_t w, std::uint64_t in = ~0ULL) const {
            const std::uint64_t second = Found(w, pair[1]) & in;
            return Found(w, pair[0]) & (std::endian::native == std::endian::little ? second >> 8 : second << 8);
        }
    };
    PairFilter pairs_;

    std::string mask_;            // folded
    std::array<char, 256> fold_;  // each byte folded
    // The mask's characters before its first wildcard: a name that does not begin with
    // them cannot match, which most names show at their first byte.
    std::size_t literalHead_ = 0;
};
