// Arbitrary "logo.dat" contents through unpack_logo directly and through
// show_logo reading them from a disk held in memory: no read past the bytes
// given, no write past the block, and the block always N bytes when accepted.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kit/null_host.h"
#include "pc.h"
#include "state/program.h"
#include "screen/logo.h"
#include "screen/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so ASan catches a read one past the end.
  const std::vector<uint8_t> file(data, data + size);

  const std::vector<uint8_t> block = wordpal::unpack_logo(file);
  if (!block.empty()) {
    const size_t n = static_cast<size_t>(file[2] | (file[3] << 8));
    if (block.size() != n) std::abort();
  }

  wordpal::test::NullHost host;
  wordpal::pc::PcSettings settings;
  settings.drive_c = wordpal::pc::memory_disk({{"logo.dat", file}});
  wordpal::pc::Pc pc(host, settings);
  pc.set_video_mode(4);
  wordpal::ProgramState state;
  wordpal::Program program{pc, state};
  wordpal::show_logo(program, "logo.dat", 0, 0, wordpal::DRAW_COPY);
  if (pc.video().background() != 7 || pc.video().palette() != 0) std::abort();
  return 0;
}
