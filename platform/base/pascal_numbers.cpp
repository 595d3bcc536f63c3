/*
 * Converts whole strings to integers or doubles, refusing blanks, trailing characters and values
 * out of range. Both parsers set value to 0 first, so it is 0 after a refusal. ParseReal checks
 * the syntax itself, tries the short whole-number path, and leaves the rest to std::from_chars.
 */
#include "platform/base/pascal_numbers.h"

#include <charconv>
#include <cstdint>

namespace {

// Needed because std::from_chars alone would also take "inf", "nan", ".5" and "5.". Here a digit
// must stand on both sides of the point and after the exponent letter.
bool RealSyntax(std::string_view s) {
    std::size_t i = 0;
    auto digits = [&] {
        std::size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i > from;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (!digits()) return false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == s.size();
}

// A whole number of at most 15 digits is exact as a double, so it needs no general
// conversion (the common case: sizes).
bool ParseWholeReal(std::string_view s, double& value) {
    bool negative = !s.empty() && s[0] == '-';
    if (negative) s.remove_prefix(1);
    // 15 digits stay below 2^53, so the double is exact and v cannot overflow.
    if (s.empty() || s.size() > 15) return false;
    std::int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    // Negated as a double, so that "-0" gives negative zero, as the general conversion does.
    value = negative ? -static_cast<double>(v) : static_cast<double>(v);
    return true;
}

}  // namespace

bool ParseInteger(std::string_view s, std::int64_t& value) {
    value = 0;
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    // The sign comes before the $: "-$10" is -16.
    if (!s.empty() && s[0] == '$') {
        base = 16;
        s.remove_prefix(1);
    }
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    // from_chars takes no sign for an unsigned type, so "--5" fails. The magnitude is capped at
    // INT64_MAX for both signs, which leaves out INT64_MIN.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v > std::uint64_t{INT64_MAX}) return false;
    value = negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
    return true;
}

bool ParseReal(std::string_view s, double& value) {
    value = 0;
    if (!RealSyntax(s)) return false;
    // std::from_chars accepts no leading plus. s is not empty here, since RealSyntax wants a
    // digit.
    if (s[0] == '+') s.remove_prefix(1);
    if (ParseWholeReal(s, value)) return true;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size();
}
