// CP437 at the edge of the host file system: host names are UTF-8, the program's
// names are CP437 bytes. Also the upper-case table DOS uses for names.
#pragma once

#include <string>
#include <string_view>

namespace plat::names {

// Converts a UTF-8 host name to CP437. A character CP437 lacks, a control character
// and a byte that is not valid UTF-8 each become one "_". Returns true when nothing
// had to be replaced.
bool HostToCp437(std::string_view utf8, std::string& out);

// Converts CP437 bytes to UTF-8 (bytes 1-31 and 127 as themselves).
std::string Cp437ToHost(std::string_view cp437);

// DOS upper case of one CP437 byte (letters with accents as the US table maps them).
unsigned char DosUpper(unsigned char c);
std::string DosUpper(std::string_view s);

// An entry's short name against a name as typed, as DOS compares them on a disk:
// without regard to case, and "NAME." is NAME.
bool SameShortName(std::string_view entry, std::string_view typed);

// True for a byte DOS allows in a file name: letters, digits, ! # $ % & ' ( ) - @ ^
// _ ` { } ~ and 128-255. Not allowed: control characters, blank, " * + , . / : ; < =
// > ? [ \ ] | and 127. (The dot is the separator, not a name character.)
bool DosNameChar(unsigned char c);

}  // namespace plat::names
