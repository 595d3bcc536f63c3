/*
 * Builds box rows as CP437 bytes, converting each UTF-8 piece first so that a repeated fill is
 * converted just once.
 */
#include "ui/box_text.h"

#include "platform/base/cp437.h"

std::string BoxText(std::string_view utf8) { return plat::Utf8ToCp437(utf8); }

std::string BoxRule(std::string_view left, std::string_view fill, std::string_view right, int innerWidth) {
    std::string fillCode = BoxText(fill);
    std::string row = BoxText(left);
    for (int i = 0; i < innerWidth; ++i) row += fillCode;
    return row + BoxText(right);
}
