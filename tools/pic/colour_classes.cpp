#include "colour_classes.h"

#include <algorithm>
#include <cmath>

namespace pic {
namespace {

struct Hsv {
  double h, s, v;  // hue in turns (0 <= h < 1), saturation and value 0..1
};

// The usual hexcone model, its steps in this order so that every drawing's
// colours fall on the same side of each bound as they always have.
Hsv to_hsv(double r, double g, double b) {
  const double maxc = std::max({r, g, b});
  const double minc = std::min({r, g, b});
  const double range = maxc - minc;
  if (minc == maxc) return {0.0, 0.0, maxc};
  const double rc = (maxc - r) / range;
  const double gc = (maxc - g) / range;
  const double bc = (maxc - b) / range;
  double h = 0;
  if (r == maxc) {
    h = bc - gc;
  } else if (g == maxc) {
    h = 2.0 + rc - bc;
  } else {
    h = 4.0 + gc - rc;
  }
  h = std::fmod(h / 6.0, 1.0);
  if (h < 0) h += 1.0;
  return {h, range / maxc, maxc};
}

}  // namespace

ActivityColour colour_class(uint8_t red, uint8_t green, uint8_t blue) {
  const double r = red / 255.0, g = green / 255.0, b = blue / 255.0;
  const Hsv hsv = to_hsv(r, g, b);
  const double hue = hsv.h * 360;
  if (hsv.v < 0.30) return ActivityColour::Black;
  // Grey, or so pale that its hue is a tint: there is no white or grey.
  if (hsv.s < 0.20 || (hsv.v - std::min({r, g, b})) < 0.12)
    return hsv.v < 0.42 ? ActivityColour::Black : ActivityColour::Brown;
  if (hue < 16 || hue >= 325) return ActivityColour::Red;
  if (hue < 68) return ActivityColour::Brown;
  if (hue < 270) return ActivityColour::Green;
  return ActivityColour::Red;
}

std::string_view colour_class_name(ActivityColour colour) {
  switch (colour) {
    case ActivityColour::Black: return "black";
    case ActivityColour::Green: return "green";
    case ActivityColour::Red: return "red";
    case ActivityColour::Brown: return "brown";
  }
  return "black";
}

std::optional<uint32_t> parse_hex_colour(std::string_view text) {
  if (text.starts_with('#')) text.remove_prefix(1);
  if (text.size() != 6) return std::nullopt;
  uint32_t value = 0;
  for (char c : text) {
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  return value;
}

}  // namespace pic
