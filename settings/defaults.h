// The settings record: every user setting with its built-in value. The start-up
// sequence, the defaults file and the Set-defaults menu change it in place.
#pragma once

#include <array>
#include <cstdint>

#include "platform/base/pstring.h"
#include "settings/colour_set.h"

struct PrintField {
    char Selected = ' ';  // '*' when printed
    std::int16_t StartCol = 0;
    std::int16_t Width = 0;
};

// Rows of the print layout, in their fixed order.
enum PrintRow : int {
    RowFilename = 0,
    RowSize = 1,
    RowDate = 2,
    RowComments = 3,
    RowVolume = 4,
    RowPath = 5,
    RowLinesPerPage = 6,
};
constexpr int kPrintRows = 7;
using PrintLayout = std::array<PrintField, kPrintRows>;

constexpr int kMasksPerList = 9;
struct MaskLists {
    std::array<Str12, kMasksPerList> Exclude;
    std::array<Str12, kMasksPerList> Include;
};

struct DefaultsRecord {
    Str80 CatFilename;  // cat-Filename
    ColorSet Colors;
    bool TitleScreen = true;
    bool AutoSort = false;
    bool ArchiveRead = true;
    bool IncludeSwitch = false;
    bool ExcludeSwitch = false;
    PrintLayout PrintSet;
    MaskLists MaskSet;
    Str80 DefFile;  // Def-file
    Str5 AutoName;  // auto-Name
};

// The record with every built-in value in place.
DefaultsRecord BuiltInDefaults();
