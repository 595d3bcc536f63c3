/*
 * Keeps where a volume was read from as text fields stored for its node through long_names, and
 * turns them back into a VolumeSource. RecordSource and SourceOf share the keys and the
 * "directory" marker, so the two must change together. Unchanged compares a recorded stamp with a
 * present one.
 */
#include "catalog/volume_source.h"

#include <charconv>
#include <string_view>

#include "catalog/long_names.h"

namespace {

constexpr std::string_view kGiven = kSourceGivenField;
constexpr std::string_view kReal = "source.real";
constexpr std::string_view kDev = "source.dev";
constexpr std::string_view kIno = "source.ino";
constexpr std::string_view kSize = "source.size";
constexpr std::string_view kMtime = "source.mtime";
constexpr std::string_view kCtime = "source.ctime";
constexpr std::string_view kRead = "source.read";
constexpr std::string_view kKind = "source.kind";

// Succeeds only when the whole text is a number that fits T: "12" passes, while "", "12x" and "
// 12" fail.
template <typename T>
bool Number(std::string_view text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

void RecordSource(const CatalogNode* volume, const VolumeSource& source) {
    const plat::SourceStamp& s = source.stamp;
    long_names::Set(volume, kGiven, source.given);
    long_names::Set(volume, kReal, s.real);
    long_names::Set(volume, kKind, s.directory ? "directory" : "file");
    long_names::Set(volume, kDev, std::to_string(s.dev));
    long_names::Set(volume, kIno, std::to_string(s.ino));
    // A directory's size and times are stored empty; SourceOf does not parse them for that kind.
    long_names::Set(volume, kSize, s.directory ? std::string() : std::to_string(s.size));
    long_names::Set(volume, kMtime, s.directory ? std::string() : std::to_string(s.mtimeNs));
    long_names::Set(volume, kCtime, s.directory ? std::string() : std::to_string(s.ctimeNs));
    long_names::Set(volume, kRead, std::to_string(source.readAt));
}

std::optional<VolumeSource> SourceOf(const CatalogNode* volume) {
    VolumeSource source;
    source.given = long_names::Get(volume, kGiven);
    source.stamp.real = long_names::Get(volume, kReal);
    if (source.given.empty() || source.stamp.real.empty()) return std::nullopt;
    plat::SourceStamp& s = source.stamp;
    // Any other kind text counts as a file, which then needs a valid size and both times.
    s.directory = long_names::Get(volume, kKind) == "directory";
    if (!Number(long_names::Get(volume, kDev), s.dev) || !Number(long_names::Get(volume, kIno), s.ino))
        return std::nullopt;
    if (!s.directory &&
        (!Number(long_names::Get(volume, kSize), s.size) || !Number(long_names::Get(volume, kMtime), s.mtimeNs) ||
         !Number(long_names::Get(volume, kCtime), s.ctimeNs)))
        return std::nullopt;
    (void)Number(long_names::Get(volume, kRead), source.readAt);
    // The read time is optional: failing to parse it does not discard the record.
    return source;
}

// A directory is never reported unchanged, as its own stamp does not show edits to files deeper
// down. For a file, ctime also catches a rewrite of equal size whose mtime was set back; dev and
// real are not compared.
bool Unchanged(const plat::SourceStamp& recorded, const plat::SourceStamp& now) {
    return !recorded.directory && !now.directory && recorded.ino == now.ino && recorded.size == now.size &&
           recorded.mtimeNs == now.mtimeNs && recorded.ctimeNs == now.ctimeNs;
}
