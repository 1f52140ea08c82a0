// Packed logos of any bytes and any claimed size through the tool's strict
// reader: never more read than the program reads and a byte; what the tool
// accepts the program unpacks to the same block; and the tool's packer packs
// that picture back to a file that unpacks to it.

#include <algorithm>
#include <cstdlib>

#include "fuzz_input.h"
#include "logo_codec.h"
#include "pic_error.h"
#include "picture_file.h"
#include "screen/logo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const pic_fuzz::ClaimedFile file = pic_fuzz::split_input(data, size);
  pic::MemorySource source(file.bytes, file.claimed, "fuzz");
  try {
    const std::vector<uint8_t> block = pic::read_logo(source);
    // What the tool read, the sparse zeros included; accepted, it is within
    // what the program reads.
    std::vector<uint8_t> read(file.bytes.begin(), file.bytes.end());
    read.resize(std::max<std::size_t>(read.size(), file.claimed));
    if (wordpal::unpack_logo(read) != block) std::abort();

    const pic::DecodedPicture picture = pic::decode_picture(block, "block");
    const std::vector<uint8_t> packed = pic::pack_logo(picture.strip, "fuzz");
    std::vector<uint8_t> again = pic::unpack_logo_strict(packed, "again");
    // The packer writes 0 for the frame's reserved word.
    std::copy_n(block.begin() + 4, 2, again.begin() + 4);
    if (again != block) std::abort();
  } catch (const pic::PicError&) {
  }
  pic_fuzz::expect_read_within(source, wordpal::LOGO_READ_LIMIT);
  return 0;
}
