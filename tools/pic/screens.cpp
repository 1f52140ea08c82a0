#include "screens.h"

#include <cstdio>

namespace pic {
namespace {

// Background first, then palette 0 (green, red, brown) or its bright form.
constexpr uint32_t kGreen = 0x00AA00, kRed = 0xAA0000, kBrown = 0xAA5500;

struct ScreenInfo {
  Screen screen;
  std::string_view name;
  Palette colours;
};

constexpr std::array<ScreenInfo, 4> kScreens = {{
    {Screen::Activity, "activity", {0x000000, kGreen, kRed, kBrown}},
    {Screen::Menu, "menu", {0x0000AA, kGreen, kRed, kBrown}},
    {Screen::Title, "title", {0xAA0000, 0x55FF55, 0xFF5555, 0xFFFF55}},
    {Screen::Logo, "logo", {0xAAAAAA, kGreen, kRed, kBrown}},
}};

const ScreenInfo& info(Screen screen) { return kScreens[static_cast<std::size_t>(screen)]; }

}  // namespace

Palette screen_colours(Screen screen) { return info(screen).colours; }

std::string_view screen_name(Screen screen) { return info(screen).name; }

std::optional<Screen> parse_screen(std::string_view name) {
  for (const ScreenInfo& s : kScreens) {
    if (s.name == name) return s.screen;
  }
  return std::nullopt;
}

std::string describe_colours(Screen screen) {
  std::string text;
  for (uint32_t c : info(screen).colours) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(c));
    if (!text.empty()) text += ' ';
    text += hex;
  }
  return text;
}

}  // namespace pic
