#pragma once
// The background value and palette each picture is shown on. A picture's
// source is drawn in the four colours these give (mode4_colour), so the
// program sets them and the picture tool maps colours by them.

#include <cstdint>

namespace wordpal {

struct ScreenColours {
  int16_t background;
  int16_t palette;
};

constexpr ScreenColours kActivityColours{0, 0};  // black; green, red, brown
constexpr ScreenColours kMenuColours{1, 0};      // blue
constexpr ScreenColours kTitleColours{20, 0};    // red (4) with the bright palette (16)
constexpr ScreenColours kLogoColours{7, 0};      // light grey

}  // namespace wordpal
