#include "screens.h"

#include <cstdio>

#include "cga_colours.h"

namespace pic {
namespace {

// The background value and palette the program sets for each screen: black,
// blue, red with the bright palette (bit 4), light grey; palette 0 (green,
// red, brown) everywhere.
struct ScreenInfo {
  Screen screen;
  std::string_view name;
  uint8_t background;
  uint8_t palette;
};

constexpr std::array<ScreenInfo, 4> kScreens = {{
    {Screen::Activity, "activity", 0, 0},
    {Screen::Menu, "menu", 1, 0},
    {Screen::Title, "title", 0x14, 0},
    {Screen::Logo, "logo", 7, 0},
}};

const ScreenInfo& info(Screen screen) { return kScreens[static_cast<std::size_t>(screen)]; }

}  // namespace

Palette screen_colours(Screen screen) {
  const ScreenInfo& s = info(screen);
  Palette colours{};
  for (int v = 0; v < 4; ++v) colours[static_cast<std::size_t>(v)] = wordpal::mode4_colour(s.background, s.palette, v);
  return colours;
}

std::string_view screen_name(Screen screen) { return info(screen).name; }

std::optional<Screen> parse_screen(std::string_view name) {
  for (const ScreenInfo& s : kScreens) {
    if (s.name == name) return s.screen;
  }
  return std::nullopt;
}

std::string describe_colours(Screen screen) {
  std::string text;
  for (uint32_t c : screen_colours(screen)) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(c));
    if (!text.empty()) text += ' ';
    text += hex;
  }
  return text;
}

}  // namespace pic
