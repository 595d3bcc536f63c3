// A zlib inflate stream that ends itself.
#pragma once

#include <zlib.h>

namespace arch {

// Raw deflate data (a ZIP member, a gzip member whose header was read apart).
inline constexpr int kRawDeflate = -MAX_WBITS;
// A gzip stream, its header and trailer checked by zlib.
inline constexpr int kGzipStream = 16 + MAX_WBITS;

class ZlibInflater {
public:
    explicit ZlibInflater(int windowBits) : ready_(inflateInit2(&zs_, windowBits) == Z_OK) {}
    ~ZlibInflater() {
        if (ready_) inflateEnd(&zs_);
    }
    ZlibInflater(const ZlibInflater&) = delete;
    ZlibInflater& operator=(const ZlibInflater&) = delete;

    // False when zlib could not set the stream up (out of memory).
    bool Ready() const { return ready_; }
    z_stream& Stream() { return zs_; }

private:
    z_stream zs_{};
    bool ready_;
};

}  // namespace arch
