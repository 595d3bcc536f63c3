// File masks: the wildcard matcher, the Include/Exclude test and the archives to read.
#pragma once

#include <optional>
#include <string_view>

#include "archive/archive_kind.h"

bool WildMatch(std::string_view name, std::string_view mask);
struct DefaultsRecord;

// Whether the Include and Exclude masks of settings let name through.
bool FileWanted(std::string_view name, const DefaultsRecord& settings);
// The kind of archive the scan lists for this name: none when Archive-read is off.
const arch::ArchiveKind* ArchiveToRead(std::string_view name, const DefaultsRecord& settings);
