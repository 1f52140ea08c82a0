#pragma once
// Screens as PNG files, for scripted runs.

#include <cstdint>
#include <vector>

#include "rgb.h"

namespace wordpal {

// The screen as an 8-bit RGB PNG, one pixel per screen pixel; empty when the
// screen holds no pixels (or not as many as its size says).
std::vector<uint8_t> png_bytes(const pc::Screen& screen);

}  // namespace wordpal
