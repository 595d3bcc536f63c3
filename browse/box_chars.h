// The code page 437 box-drawing characters of the browser's frames.
#pragma once

namespace boxchars {
constexpr char Horizontal = '\xC4', Vertical = '\xB3';
constexpr char TopLeft = '\xDA', TopRight = '\xBF', BottomLeft = '\xC0', BottomRight = '\xD9';
constexpr char TeeDown = '\xC2', TeeUp = '\xC1';
constexpr char Shade = '\xB0';
}  // namespace boxchars
