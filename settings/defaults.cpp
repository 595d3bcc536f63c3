/*
 * Builds the settings record with its built-in values, which the reader of the defaults file also
 * falls back on for values out of range.
 */
#include "settings/defaults.h"

DefaultsRecord BuiltInDefaults() {
    DefaultsRecord d;
    d.CatFilename = "CATALOG.CAT";
    d.Colors = kBuiltInColors;
    d.TitleScreen = true;
    d.AutoSort = false;
    d.ArchiveRead = true;
    d.IncludeSwitch = false;
    d.ExcludeSwitch = false;
    // The order must be that of PrintRow, which indexes this array; in the last row Width holds
    // the lines per page.
    d.PrintSet = {{
        {'*', 5, 14},   // Filename
        {'*', 20, 9},   // Size
        {'*', 30, 9},   // Date
        {'*', 40, 40},  // Comments
        {' ', 0, 14},   // Volume
        {' ', 0, 65},   // Path
        {'*', 0, 60},   // Lines/Page
    }};
    const char* include[kMasksPerList] = {"*.COM", "*.EXE",        "*.TXT",        "*.DOC",       "*.ARC",
                                          "*.ZIP", "            ", "            ", "            "};
    for (std::size_t i = 0; i < d.MaskSet.Include.size(); ++i) {
        d.MaskSet.Include[i] = include[i];
        // Twelve blanks rather than an empty string: the file keeps the two apart.
        d.MaskSet.Exclude[i] = "            ";
    }
    d.DefFile = "DEXLO.DEF";
    d.AutoName = "DISK";
    return d;
}
