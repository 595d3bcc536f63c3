// The words of the subcommands' messages: errors as a Unix tool says them, and the
// choices of an option as they are typed.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/dos_api/dos_result.h"

// A DOS result in a Unix tool's words: the system's text for the host error it stands
// for ("No such file or directory"), else the disk's fault in plain words ("sector not
// found"); never a bare number.
std::string ResultText(plat::dos::Result r);

// "name, name,size or name,size,date".
std::string ChoicesText(std::initializer_list<std::string_view> choices);
