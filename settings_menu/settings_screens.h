// The Set-defaults menu's editors and the screen pieces they share.
#pragma once

#include <cstdint>

#include "settings/defaults.h"

// Colour editor: palette, pointer and preview; every change is stored at once.
void ColourEditor(ColorSet& colors);
// The preview box that shows each colour item in its current colour.
void ShowColourPreview(const ColorSet& colors, int col, int row);

// Print layout editor: the boxed table of the seven layout rows.
void PrintLayoutEditor(const ColorSet& colors, PrintLayout& layout);
void DrawLayoutBox(const ColorSet& colors, PrintLayout& layout);
// Draws layout row k (1 to 7) in attr.
void DrawLayoutRow(PrintLayout& layout, int k, std::uint8_t attr);
void ShowPrintOrder(const ColorSet& colors, const PrintLayout& layout);
void EditLayoutRow(const ColorSet& colors, PrintLayout& layout, int k);
// Warns on rows 23 and 24 when selected fields overlap; true when they do.
bool CheckOverlap(const ColorSet& colors, const PrintLayout& layout);

// Mask editor: the Exclude and Include lists side by side and their two switches.
void MaskEditor(DefaultsRecord& settings);
