// Little-endian fields of archive headers, decoded byte by byte (never by overlaying
// a struct), and bounded views of the bytes read. Callers check that a field lies
// inside what was read before they decode it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace arch {

using Bytes = std::span<const std::uint8_t>;

inline std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

inline std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::uint64_t Le64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(Le32(p)) | (static_cast<std::uint64_t>(Le32(p + 4)) << 32);
}

// True when [off, off + len) lies inside buf (no overflow for any off and len).
inline bool Fits(Bytes buf, std::uint64_t off, std::uint64_t len) {
    return off <= buf.size() && len <= buf.size() - off;
}

// True when the bytes at off are sig, all of them inside buf.
inline bool HasBytesAt(Bytes buf, std::uint64_t off, std::string_view sig) {
    if (!Fits(buf, off, sig.size())) return false;
    for (std::size_t i = 0; i < sig.size(); ++i)
        if (buf[off + i] != static_cast<std::uint8_t>(sig[i])) return false;
    return true;
}

// The bytes of buf[off, off + len), cut to what buf holds.
inline Bytes BytesAt(Bytes buf, std::uint64_t off, std::uint64_t len) {
    if (off >= buf.size()) return {};
    if (len > buf.size() - off) len = buf.size() - off;
    return buf.subspan(static_cast<std::size_t>(off), static_cast<std::size_t>(len));
}

// The same bytes as characters.
inline std::string_view TextAt(Bytes buf, std::uint64_t off, std::uint64_t len) {
    const Bytes b = BytesAt(buf, off, len);
    return std::string_view(reinterpret_cast<const char*>(b.data()), b.size());
}

// s up to its first NUL.
inline std::string_view UpToNul(std::string_view s) { return s.substr(0, s.find('\0')); }

}  // namespace arch
