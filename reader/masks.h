// File masks: the wildcard matcher, the Include/Exclude test and archive kinds.
#pragma once

#include <string_view>

enum class ArchiveType { None, Arc, Zip, Lzh };

bool WildMatch(std::string_view name, std::string_view mask);
bool FileWanted(std::string_view name);
ArchiveType ArchiveKind(std::string_view name);
