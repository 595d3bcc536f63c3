/*
 * Parses a size with std::from_chars and accepts it only when the number uses up the whole text:
 * "10k" stops at the k and is refused.
 */
#include "app/cli_byte_size.h"

#include <charconv>
#include <cmath>

std::optional<double> ParseByteSize(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || stop != end || !std::isfinite(value) || value < 0) return std::nullopt;
    return value == 0 ? 0.0 : value;  // -0 is 0
}
