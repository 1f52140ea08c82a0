#pragma once
// A drawing or a photo, PNG or JPEG, of any ordinary size, read for
// pack-picture. Whatever the file holds is checked before it costs memory:
// a header claiming more pixels than any camera makes is refused unread.

#include <cstdint>
#include <span>
#include <string>

#include "images.h"

namespace pic {

constexpr std::size_t kMaxPhotoBytes = std::size_t{64} << 20;
constexpr int kMaxPhotoSide = 16384;
constexpr long kMaxPhotoPixels = 50'000'000;

// PNG (any kind stb reads) or JPEG (baseline or progressive, grey or
// colour), to 0xAARRGGBB; a JPEG's Exif orientation is applied, so a phone's
// photo stands as it was taken. Throws PicError naming `name` and what is
// wrong: another format, a damaged or truncated file, too many pixels.
ColourImage decode_photo(std::span<const uint8_t> bytes, const std::string& name);

// The Exif orientation (1..8) an APP1 segment's bytes give, 1 when they give
// none or make no sense.
int exif_orientation(std::span<const uint8_t> app1);

// `image` turned as Exif orientation `orientation` says it must be to stand
// upright (2..8 mirror and turn; anything else leaves it as it is).
ColourImage apply_orientation(const ColourImage& image, int orientation);

}  // namespace pic
