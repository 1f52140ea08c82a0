#pragma once
// The four screens a picture can be shown on, and the exact RGB colour that
// each pixel value 0..3 has there. Sources are drawn in these colours only.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pic {

enum class Screen { Activity, Menu, Title, Logo };

using Palette = std::array<uint32_t, 4>;  // 0xRRGGBB for values 0..3

Palette screen_colours(Screen screen);
std::string_view screen_name(Screen screen);
std::optional<Screen> parse_screen(std::string_view name);

// "000000 00AA00 AA0000 AA5500", for messages.
std::string describe_colours(Screen screen);

}  // namespace pic
