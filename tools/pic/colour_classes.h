#pragma once
// Which of the activity screen's four colours stands for a colour of a
// drawing or a photo. The one rule for every picture the project makes: the
// word pictures drawn from emoji (scripts/art asks `pic colour-classes`) and
// a teacher's pictures (pack-picture).

#include <cstdint>
#include <optional>
#include <string_view>

namespace pic {

// The activity screen's pixel values: black (the background), green, red,
// brown.
enum class ActivityColour : uint8_t { Black = 0, Green = 1, Red = 2, Brown = 3 };

// By hue and lightness, not by nearest colour (which turns white and grey
// areas into brown blobs and loses thin lines): very dark colours black;
// greys and near-greys black when dark, brown when light (there is no white);
// reds and pinks red, oranges and yellows brown, greens and blues green,
// purples red.
ActivityColour colour_class(uint8_t r, uint8_t g, uint8_t b);

// "black", "green", "red", "brown".
std::string_view colour_class_name(ActivityColour colour);

// A colour written RRGGBB (or #RRGGBB), as 0xRRGGBB; nothing for any other text.
std::optional<uint32_t> parse_hex_colour(std::string_view text);

}  // namespace pic
