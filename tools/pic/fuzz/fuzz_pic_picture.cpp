// Picture files of any bytes and any claimed size through the reader that
// `pic decode`, `check` and `sheet` use: never more read than the largest
// buffer and a byte, and what is accepted encodes back to the same pixels.

#include <cstdlib>

#include "fuzz_input.h"
#include "pic_error.h"
#include "picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const pic_fuzz::ClaimedFile file = pic_fuzz::split_input(data, size);
  pic::MemorySource source(file.bytes, file.claimed, "fuzz");
  try {
    const pic::DecodedPicture picture = pic::read_picture(source);
    const int w = picture.frame_width(), h = picture.frame_height(), frames = picture.frames();
    if (w < 4 || w > wordpal::kScreenWidth || h < 1 || h > wordpal::kScreenHeight || frames < 1)
      std::abort();
    if (picture.strip.width != w * frames || picture.strip.height != h) std::abort();
    const std::vector<uint8_t> again = pic::encode_picture(picture.strip, frames, "fuzz");
    if (pic::decode_picture(again, "again").strip.values != picture.strip.values) std::abort();
  } catch (const pic::PicError&) {
  }
  pic_fuzz::expect_read_within(source, wordpal::kLargestPictureBytes);
  return 0;
}
