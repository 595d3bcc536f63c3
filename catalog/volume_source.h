// Where a volume came from: the source dexlo add (or the Update screen from a drive's
// image or folder) read it from, kept as fields of the volume node in the companion
// file, so that a later run can find the volume of a source and tell whether the
// source changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/source_stamp.h"

struct CatalogNode;

// The companion file's field of a volume that holds its source as given.
inline constexpr std::string_view kSourceGivenField = "source";

struct VolumeSource {
    std::string given;  // the source as given (UTF-8)
    plat::SourceStamp stamp;
    std::int64_t readAt = 0;  // seconds since 1970
};

void RecordSource(const CatalogNode* volume, const VolumeSource& source);
// The volume's recorded source; none when it has no record.
std::optional<VolumeSource> SourceOf(const CatalogNode* volume);
// An image whose stamp is the same has not changed since it was read: its size, both
// times and its inode. A directory always may have.
bool Unchanged(const plat::SourceStamp& recorded, const plat::SourceStamp& now);
