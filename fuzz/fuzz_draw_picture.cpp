// draw_picture over arbitrary picture bytes, places, modes and frames: it
// must never read past the picture nor write outside video memory.
//
// Input: x (2 bytes), y (2), mode (1), frame (2), then the picture bytes,
// copied into a buffer of exactly their size so ASan sees any overread.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kit/null_host.h"
#include "pc.h"
#include "state/program.h"
#include "screen/picture.h"

namespace {

int16_t take16(const uint8_t* d) { return static_cast<int16_t>(d[0] | (d[1] << 8)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kHead = 7;
  if (size < kHead) return 0;
  const int16_t x = take16(data);
  const int16_t y = take16(data + 2);
  // Mostly the two real modes, now and then anything else.
  const wordpal::DrawMode mode = (data[4] & 0x80)
                                     ? static_cast<wordpal::DrawMode>(data[4])
                                     : ((data[4] & 1) ? wordpal::DRAW_XOR : wordpal::DRAW_COPY);
  const int16_t frame = take16(data + 5);
  const std::vector<uint8_t> picture(data + kHead, data + size);

  wordpal::test::NullHost host;
  wordpal::pc::Pc pc(host, {});
  pc.set_video_mode(4);
  wordpal::ProgramState state;
  wordpal::Program program{pc, state};
  wordpal::draw_picture(program, x, y, picture, mode, frame);
  // The 192 bytes after each bank's 100 lines are off the screen: a drawing
  // that lands there has written outside the 200 lines.
  const auto video = pc.video_memory();
  for (size_t bank : {size_t{0}, size_t{0x2000}}) {
    for (size_t i = bank + 8000; i < bank + 0x2000; ++i) {
      if (video[i] != 0) std::abort();
    }
  }
  return 0;
}
