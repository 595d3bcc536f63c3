// The inflated bytes of a gzip stream, as a source a lister reads from the front: each
// member of the stream in turn, as gzip -d gives them, every member's CRC-32 and
// length checked at its end (libarchive checks neither). A stream cut short or
// damaged inside gives the bytes that inflate before the damage, and the damage is
// told afterwards.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "archive/lister.h"

namespace arch {

class GunzipSource final : public ByteSource {
public:
    // stopAsked, when given, is asked every MiB inflated: true ends the stream there,
    // as damage would.
    explicit GunzipSource(ByteSource& gz, std::function<bool()> stopAsked = {});
    ~GunzipSource() override;
    GunzipSource(const GunzipSource&) = delete;
    GunzipSource& operator=(const GunzipSource&) = delete;

    // Not known before the end: as large as a stream can be, and the reads tell the end.
    std::uint64_t Size() const override;
    // Reads at pos; a read behind the last one inflates again from the start.
    bool ReadAt(std::uint64_t pos, std::span<std::uint8_t> buf, std::size_t& got) override;

    // The stream ended before its trailer (cut short), or its data or trailer is bad.
    bool Damaged() const { return damaged_; }
    // Inflates what the reads left (a TAR's padding, say), so that the last member's
    // check is made; false when the stream is damaged.
    bool CheckToEnd();

private:
    void Restart();
    // After a member's end: on into the member that follows it, if one does.
    bool NextMember();
    // Inflates up to out.size() bytes; fewer at the end of the stream.
    std::size_t Inflate(std::span<std::uint8_t> out);

    ByteSource& gz_;
    z_stream zs_{};
    bool ready_ = false;
    bool ended_ = false;
    bool damaged_ = false;
    std::uint64_t inPos_ = 0;   // where the next compressed bytes are read
    std::uint64_t outPos_ = 0;  // the inflated bytes given so far
    std::vector<std::uint8_t> input_;
    std::function<bool()> stopAsked_;
    std::uint64_t nextStopCheck_ = 0;
};

// True when a gzip member begins at pos (1Fh 8Bh, deflate); LooksGzip: at the start.
bool GzipMemberAt(ByteSource& source, std::uint64_t pos);
inline bool LooksGzip(ByteSource& source) { return GzipMemberAt(source, 0); }

}  // namespace arch
