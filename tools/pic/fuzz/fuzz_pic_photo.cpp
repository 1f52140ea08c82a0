// Any bytes as a teacher's photo or drawing for `pack-picture`: PNG or JPEG
// (libjpeg-turbo), Exif orientation, the size refused before decoding, and
// what is read made into a pack picture of the activity colours.

#include <algorithm>
#include <cstdlib>

#include "pack_picture.h"
#include "photo_decode.h"
#include "pic_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const pic::ColourImage image = pic::decode_photo(std::span<const uint8_t>(data, size), "fuzz");
    if (image.width < 1 || image.height < 1 || image.width > pic::kMaxPhotoSide ||
        image.height > pic::kMaxPhotoSide ||
        long{image.width} * image.height > pic::kMaxPhotoPixels ||
        image.argb.size() != static_cast<std::size_t>(image.width) * image.height) {
      std::abort();
    }
    // A large picture only costs time here: its reduction is the same code.
    if (image.argb.size() > 1u << 18) return 0;
    // One still: the moved frames are the same sampling, and three of them
    // would cost the fuzzer two thirds of its runs.
    const pic::PixelImage picture = pic::make_pack_picture(image, pic::Movement::None);
    if (picture.width != pic::kPackFrameWidth || picture.height != pic::kPackFrameHeight ||
        std::any_of(picture.values.begin(), picture.values.end(), [](uint8_t v) { return v > 3; }))
      std::abort();
  } catch (const pic::PicError&) {
  }
  return 0;
}
