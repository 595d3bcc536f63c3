// A ZIP member's name as the archive says it is stored: UTF-8 when flag bit 11 is set
// or a Unicode Path extra field (7075h) vouches for the stored name by its CRC-32;
// else, from a DOS or Windows host, the bytes of the DOS code page the archive was
// made with; from a Unix host (Info-ZIP under a UTF-8 locale marks nothing) UTF-8
// when the bytes are UTF-8, as unzip shows them there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "archive/le_bytes.h"

namespace arch {

// What a central directory header tells of its name.
struct ZipStoredName {
    std::string_view stored;
    std::uint16_t madeBy = 0;  // "version made by": the host system in its high byte
    std::uint16_t flags = 0;
    Bytes extra;
};

// A member's name in CP437: the stored bytes themselves when they need no conversion
// (ASCII with no Unicode Path field, or from a DOS host), else converted into
// converted. And, into longName, its name in UTF-8 by the same rules: the UTF-8 the
// archive marks or a Unix or macOS host gave (the stored bytes or the Unicode Path
// field), else the stored bytes taken as CP437, converted into longConverted. The two
// strings' storage is kept from member to member.
std::string_view ZipNamesOf(const ZipStoredName& name, std::string& converted, std::string& longConverted,
                            std::string_view& longName);

}  // namespace arch
