// One LZH member header, of any of the four header levels, as read at a position.
#pragma once

#include <cstdint>
#include <string>

#include "archive/header_walk.h"

namespace arch {

struct LzhHeader {
    enum class Is {
        Member,
        End,     // the zero byte that closes the archive
        Damage,  // no whole header here (the end of the file, a read error, broken fields)
    };
    Is is = Is::Damage;
    std::string name;        // the directory, if any, joined to the file name with "/"
    std::string longName;    // name in UTF-8 (archive/member_name.h)
    std::uint64_t size = 0;  // original size
    std::uint16_t date = 0;  // DOS packed date
    std::uint8_t attr = 0;
    std::uint64_t next = 0;  // where the next header starts
    bool verified = false;   // its checksum (levels 0, 1) or CRC (levels 2, 3) is right
};

LzhHeader ReadLzhHeader(HeaderBytes& bytes, std::uint64_t pos);

}  // namespace arch
