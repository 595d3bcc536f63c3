/*
 * Turns the extra fields of catalog nodes into lines of text and, on reading, gives them back to
 * the nodes they were written for. When writing, NodeLine joins a node's ordinal, its check and
 * its escaped fields, and HeaderLine sums up the catalog. When reading, Reader holds one pending
 * line, split into wanted_, check_ and the rest in line_, and moves on only when the node of that
 * ordinal is offered and its check agrees. Nodes must therefore be offered in rising order, with
 * CatalogEnded called last. The first disagreement sets wanted_ to 0, which makes later offers do
 * nothing.
 */
#include "catalog/companion_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "catalog/catalog_node.h"
#include "catalog/line_crc.h"
#include "catalog/long_names.h"
#include "platform/base/unicode_text.h"

namespace companion {
namespace {

// The least free space NextLine has in the buffer before each read.
constexpr std::size_t kReadBytes = std::size_t{1} << 20;
// A line longer than any the writer gives (every field at its longest, escaped) is
// damage, not a line to buffer without end.
constexpr std::size_t kMaxLine = std::size_t{1} << 20;

// Takes both cases, though the writer gives lower case in checks and upper case in escapes. It is
// constexpr because kHexValue is built from it at compile time.
constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The whole text must be the number: "12x", an empty field or a value too large for T gives false.
// After false, out may still have changed ("12x" leaves 12 in it), so callers must not use it.
template <typename T>
bool ParseNumber(std::string_view text, T& out, int base = 10) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return ec == std::errc{} && end == text.data() + text.size();
}

// Each byte's value as a hex digit, 0xFF for any other byte.
constexpr auto kHexValue = [] {
    std::array<std::uint8_t, 256> t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
        const int digit = HexDigit(static_cast<char>(i));
        t[i] = digit < 0 ? std::uint8_t{0xFF} : static_cast<std::uint8_t>(digit);
    }
    return t;
}();

// A node line's check: the writer's 8 hex digits without a branch per digit, anything
// else as any number.
bool ParseCheck(std::string_view text, std::uint32_t& out) {
    if (text.size() != 8) return ParseNumber(text, out, 16);
    std::uint32_t value = 0, bad = 0;
    for (char c : text) {
        // A valid digit is at most 0x0F and any other byte gives 0xFF, so a single bad byte leaves
        // high bits in bad, and one test after the loop is enough. "0000001f" gives 31.
        const std::uint8_t digit = kHexValue[static_cast<unsigned char>(c)];
        bad |= digit;
        value = value << 4 | (digit & 0x0Fu);
    }
    if ((bad & 0xF0u) != 0) return false;
    out = value;
    return true;
}

// The next TAB-separated field of rest; rest moves past it.
std::string_view NextField(std::string_view& rest) {
    // Without a TAB the whole of rest is the field and rest becomes empty; two TABs in a row give
    // an empty field.
    std::size_t tab = rest.find('\t');
    std::string_view field = rest.substr(0, tab);
    rest = tab == std::string_view::npos ? std::string_view{} : rest.substr(tab + 1);
    return field;
}

}  // namespace

std::string HeaderLine(const CatalogSum& sum) {
    char line[96];
    int n = std::snprintf(line, sizeof line, "%s\t%d\tlength=%020llu\tcrc32=%08x\n", kMagic.data(), kVersion,
                          static_cast<unsigned long long>(sum.length), static_cast<unsigned>(sum.crc));
    return std::string(line, static_cast<std::size_t>(n));
}

std::optional<CatalogSum> ParseHeader(std::string_view line) {
    if (NextField(line) != kMagic) return std::nullopt;
    int version = 0;
    if (!ParseNumber(NextField(line), version) || version != kVersion) return std::nullopt;
    CatalogSum sum;
    std::string_view length = NextField(line), crc = NextField(line);
    // Splitting is strict on the order and the names of the fields, but not on the width of the
    // numbers: "length=42" is read as well as the padded form.
    if (!length.starts_with("length=") || !crc.starts_with("crc32=")) return std::nullopt;
    if (!ParseNumber(length.substr(7), sum.length) || !ParseNumber(crc.substr(6), sum.crc, 16)) return std::nullopt;
    return sum;
}

std::string Escape(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        auto byte = static_cast<unsigned char>(raw[i]);
        // A length of 0 marks a byte to be escaped. The backslash is among them, so raw text that
        // already looks like an escape survives: \x41 is written \x5Cx41 and comes back as the
        // same four characters.
        std::size_t n = byte >= 0x80                                 ? plat::Utf8SequenceAt(raw, i)
                        : (byte < 32 || byte == 127 || byte == '\\') ? 0
                                                                     : 1;
        if (n == 0) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
            ++i;
            continue;
        }
        out.append(raw.substr(i, n));
        i += n;
    }
    return out;
}

std::string Unescape(std::string_view escaped) {
    std::string out;
    UnescapeInto(escaped, out);
    return out;
}

// escaped must not point into out, which is cleared before escaped is read.
void UnescapeInto(std::string_view escaped, std::string& out) {
    if (escaped.find('\\') == std::string_view::npos) {  // the usual case
        out.assign(escaped);
        return;
    }
    out.clear();
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        // Four characters are needed from i on. If they are missing or not hex digits, the
        // backslash is copied alone and the scan goes on with the character after it.
        if (escaped[i] == '\\' && i + 3 < escaped.size() && escaped[i + 1] == 'x') {
            int high = HexDigit(escaped[i + 2]), low = HexDigit(escaped[i + 3]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high << 4 | low);
                i += 3;
                continue;
            }
        }
        out += escaped[i];
    }
}

std::uint32_t NodeCheck(std::string_view parentKey, std::string_view entryLine,
                        std::optional<std::string_view> commentLine) {
    return NodeCheckAfter(KeyCheck(parentKey), entryLine, commentLine);
}

// The LF keeps key and entry line apart: without it, key "AB" with line "C" would give the same
// sum as key "A" with line "BC".
std::uint32_t KeyCheck(std::string_view parentKey) { return line_crc::Crc32(line_crc::Crc32(0, parentKey), "\n"); }

std::uint32_t NodeCheckAfter(std::uint32_t keyCheck, std::string_view entryLine,
                             std::optional<std::string_view> commentLine) {
    using line_crc::Crc32;
    std::uint32_t crc = Crc32(keyCheck, entryLine);
    // The LF is summed only with a comment line, so an empty comment gives another check than no
    // comment.
    if (commentLine) crc = Crc32(Crc32(crc, "\n"), *commentLine);
    return crc;
}

std::string NodeLine(std::int64_t ordinal, std::uint32_t check, const CatalogNode& node) {
    char head[40];
    int n =
        std::snprintf(head, sizeof head, "%lld\t%08x", static_cast<long long>(ordinal), static_cast<unsigned>(check));
    std::string line(head, static_cast<std::size_t>(n));
    std::size_t offset = 0;
    std::string_view key, value;
    while (long_names::Field(&node, offset, key, value)) {
        line += '\t';
        // The key is written unescaped, so it must hold no TAB, LF or "=": the reader splits at
        // the first "=" and only the value may contain more of them.
        line += key;
        line += '=';
        line += Escape(value);
    }
    line += '\n';
    return line;
}

Reader::Reader(CatalogByteSource& in) : in_(in) {
    if (!NextLine()) return;  // an empty file: nothing to use, nothing to say
    header_ = ParseHeader(line_);
    if (!header_) {
        differsFrom_ = 1;
        return;
    }
    if (!NextLine()) return;
    std::string_view rest = line_;
    std::int64_t ordinal = 0;
    // An ordinal below 1 is refused because wanted_ uses 0 for "no line left".
    if (!ParseNumber(NextField(rest), ordinal) || ordinal < 1 || !ParseCheck(NextField(rest), check_)) {
        Stop(1);
        return;
    }
    wanted_ = ordinal;
    line_ = rest;
}

// On true, line_ views buf_ and holds only until the next call, which may move the bytes or
// replace the buffer.
bool Reader::NextLine() {
    for (;;) {
        // Nothing read yet is no buffer at all: memchr takes no null pointer.
        const void* lf = len_ > pos_ ? std::memchr(buf_.get() + pos_, '\n', len_ - pos_) : nullptr;
        if (lf != nullptr) {
            const auto end = static_cast<std::size_t>(static_cast<const char*>(lf) - buf_.get());
            line_ = std::string_view(buf_.get() + pos_, end - pos_);
            pos_ = end + 1;
            return true;
        }
        if (ended_ || len_ - pos_ > kMaxLine) {
            // A last line without its LF is cut short: the writer ends every line.
            return false;
        }
        // The line begun moves to the front; the buffer grows only for a long line.
        if (pos_ > 0) std::memmove(buf_.get(), buf_.get() + pos_, len_ - pos_);
        len_ -= pos_;
        pos_ = 0;
        // size_ starts at 0, so the first pass allocates 1 MiB here. If that fills without an LF,
        // no room is left and it doubles to 2 MiB, with the bytes held so far copied over.
        if (size_ - len_ < kReadBytes) {
            size_ = std::max(size_ * 2, len_ + kReadBytes);
            auto bigger = std::make_unique_for_overwrite<char[]>(size_);
            if (len_ > 0) std::memcpy(bigger.get(), buf_.get(), len_);
            buf_ = std::move(bigger);
        }
        std::size_t got = 0;
        // A failed read counts as the end of the file; complete lines already in the buffer are
        // still handed out.
        if (Failed(in_.Read(buf_.get() + len_, size_ - len_, got)) || got == 0) ended_ = true;
        len_ += got;
    }
}

void Reader::Stop(std::int64_t ordinal) {
    wanted_ = 0;
    differsFrom_ = ordinal;
}

bool Reader::Fits(std::uint32_t keyCheck, std::string_view entryLine,
                  std::optional<std::string_view> commentLine) const {
    return NodeCheckAfter(keyCheck, entryLine, commentLine) == check_;
}

void Reader::Offer(const CatalogNode* node, std::int64_t ordinal, std::string_view parentKey,
                   std::string_view entryLine, std::optional<std::string_view> commentLine) {
    // The ordinal is compared first, so no CRC is taken for a node without a line. The false
    // passed for such a node does no harm, as OfferChecked looks at the ordinal before fits.
    OfferChecked(node, ordinal, ordinal == wanted_ && Fits(KeyCheck(parentKey), entryLine, commentLine));
}

void Reader::OfferChecked(const CatalogNode* node, std::int64_t ordinal, bool fits) {
    // Reset before any return, so that Matched() is empty for a node that had no line.
    matchedCount_ = 0;
    // With lines for nodes 3 and 7, offers 1 and 2 end here, 3 is matched, and 4 to 6 end here
    // again.
    if (wanted_ == 0 || ordinal < wanted_) return;
    if (ordinal > wanted_) {  // a reader that passed the node by
        Stop(wanted_);
        return;
    }
    if (!fits) {
        Stop(ordinal);
        return;
    }
    std::string_view rest = line_;
    while (!rest.empty()) {
        std::string_view field = NextField(rest);
        std::size_t eq = field.find('=');
        if (eq == std::string_view::npos || eq == 0) continue;  // not a field: passed over
        // Entries are reused and not removed, which keeps their strings' storage. When
        // keepMatched_ is off the count stays 0, and entry 0 serves as scratch space for each
        // field in turn.
        if (matchedCount_ == matched_.size()) matched_.emplace_back();
        auto& [key, value] = matched_[matchedCount_];
        key.assign(field.substr(0, eq));
        UnescapeInto(field.substr(eq + 1), value);
        if (node != nullptr) long_names::Set(node, key, value);
        if (keepMatched_) ++matchedCount_;
    }
    // The fields must be used up by now, since this call may overwrite the bytes that line_ and
    // rest view.
    if (!NextLine()) {
        // The last line: a file cut short after it says nothing of the rest.
        wanted_ = 0;
        // Bytes left over, or a stop before the end of the file, mean that a further line was
        // begun but could not be used.
        if (!ended_ || pos_ != len_) differsFrom_ = ordinal + 1;
        return;
    }
    rest = line_;
    std::int64_t next = 0;
    // Ordinals must rise strictly; a repeated or smaller one could not be met by a later offer.
    // The fields just given to this node stay.
    if (!ParseNumber(NextField(rest), next) || next <= ordinal || !ParseCheck(NextField(rest), check_)) {
        Stop(ordinal + 1);
        return;
    }
    wanted_ = next;
    line_ = rest;
}

void Reader::CatalogEnded(std::int64_t nodes) {
    // A line is still waiting for a node that never came: with 10 nodes and a line for 12, the
    // difference is reported from entry 11.
    if (wanted_ > 0) Stop(nodes + 1);
}

std::string CompanionPathOf(std::string_view catalogPath) {
    std::size_t slash = catalogPath.rfind('/');
    std::string_view name = slash == std::string_view::npos ? catalogPath : catalogPath.substr(slash + 1);
    std::size_t dot = name.rfind('.');
    // The extension decides the case, or the whole name when it has no dot. Mixed case or no
    // letters at all gives upper case: "catalog.123" becomes "catalog.123.DXI".
    std::string_view cased = dot == std::string_view::npos ? name : name.substr(dot + 1);
    bool lower = false, upper = false;
    for (char c : cased) {
        lower = lower || (c >= 'a' && c <= 'z');
        upper = upper || (c >= 'A' && c <= 'Z');
    }
    return std::string(catalogPath) + (lower && !upper ? ".dxi" : ".DXI");
}

std::string PendingPathOf(std::string_view companionPath) {
    return std::string(companionPath) + (companionPath.ends_with(".dxi") ? ".new" : ".NEW");
}

std::string DiffersNotice(std::string_view companionName, std::int64_t n) {
    return std::string(companionName) + " differs from entry " + std::to_string(n) + ": long names left out from there";
}

}  // namespace companion
