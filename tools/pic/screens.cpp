/*
 * Holds one table of the four screens, each with its name and the program's colour set, and
 * answers every lookup from it: by enum value for colours and names, and by a linear scan of names
 * for parsing. screen_colours turns a set's background and palette into four 0xRRGGBB values
 * through mode4_colour, and describe_colours prints those.
 */
#include "screens.h"

#include <cstdio>

#include "cga_colours.h"
#include "screen_colours.h"

namespace pic {
namespace {

// Each screen's colours as the program sets them.
struct ScreenInfo {
  Screen screen;
  std::string_view name;
  wordpal::ScreenColours colours;
};

constexpr std::array<ScreenInfo, 4> kScreens = {{
    {Screen::Activity, "activity", wordpal::kActivityColours},
    {Screen::Menu, "menu", wordpal::kMenuColours},
    {Screen::Title, "title", wordpal::kTitleColours},
    {Screen::Logo, "logo", wordpal::kLogoColours},
}};

// Indexes by the enum's value, so kScreens must list the screens in the enum's order: Activity,
// Menu, Title, Logo.
const ScreenInfo& info(Screen screen) { return kScreens[static_cast<std::size_t>(screen)]; }

}  // namespace

Palette screen_colours(Screen screen) {
  const wordpal::ScreenColours& set = info(screen).colours;
  Palette colours{};
  for (int v = 0; v < 4; ++v) {
    colours[static_cast<std::size_t>(v)] = wordpal::mode4_colour(
        static_cast<uint8_t>(set.background), static_cast<uint8_t>(set.palette), v);
  }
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
