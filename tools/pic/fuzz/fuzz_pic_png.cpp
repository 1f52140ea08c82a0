// PNG sources of any bytes and any claimed size through the reader of
// `pic encode` and `pack-logo`: never more read than the PNG limit and a
// byte, the header's size checked before decoding, and what is accepted
// maps to pixel values or a message on every screen.

#include <cstdlib>

#include "fuzz_input.h"
#include "pic_error.h"
#include "png_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const pic_fuzz::ClaimedFile file = pic_fuzz::split_input(data, size);
  pic::MemorySource source(file.bytes, file.claimed, "fuzz");
  try {
    const pic::ColourImage image = pic::read_png(source);
    if (image.width < 1 || image.height < 1 || image.width > pic::kMaxPngWidth ||
        image.height > pic::kMaxPngHeight ||
        long{image.width} * image.height > pic::kMaxPngPixels ||
        image.argb.size() != static_cast<std::size_t>(image.width) * image.height) {
      std::abort();
    }
    for (pic::Screen screen :
         {pic::Screen::Activity, pic::Screen::Menu, pic::Screen::Title, pic::Screen::Logo}) {
      try {
        const pic::PixelImage values = pic::to_pixel_values(image, screen, "fuzz");
        if (pic::to_colours(values, screen).argb != image.argb) std::abort();
      } catch (const pic::PicError&) {
      }
    }
  } catch (const pic::PicError&) {
  }
  pic_fuzz::expect_read_within(source, pic::kPngReadLimit);
  return 0;
}
