// The Set-defaults menu's editors and the screen pieces they share.
#pragma once

// Colour editor: palette, pointer and preview; every change is stored at once.
void ColourEditor();
// The preview box that shows each colour item in its current colour.
void ShowColourPreview(int col, int row);

// Print layout editor: the boxed table of the seven layout rows.
void PrintLayoutEditor();
void DrawLayoutBox();
// Draws layout row k (1 to 7) in attr.
void DrawLayoutRow(int k, std::uint8_t attr);
void ShowPrintOrder();
void EditLayoutRow(int k);
// Warns on rows 23 and 24 when selected fields overlap; true when they do.
bool CheckOverlap();

// Mask editor: the Exclude and Include lists side by side and their two switches.
void MaskEditor();
