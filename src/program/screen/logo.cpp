// The packed logo: a 10-byte head (reserved word, unpacked size N, the frame
// header) and run-length packets that fill the rest of the N bytes.

#include "screen/logo.h"

#include <algorithm>
#include <cstring>

#include "picture_frame.h"
#include "screen_colours.h"
#include "screen/picture.h"
#include "screen/video_services.h"

namespace wordpal {
namespace {

constexpr std::size_t kSizeOffset = 2;
constexpr std::size_t kHeaderOffset = 4;
constexpr std::size_t kHeaderBytes = kFrameHeaderBytes;
constexpr std::size_t kFirstPacket = kHeaderOffset + kHeaderBytes;
constexpr uint8_t kRunBit = 0x80;
constexpr int kShortestRun = 3;

uint16_t word_at(std::span<const uint8_t> bytes, std::size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// The frame's rows must fit in the N - 6 bytes that follow its header, the
// width and height read as the drawing reads them.
bool rows_fit(std::span<const uint8_t> packed, uint16_t unpacked_size) {
  return frame_bytes(read_frame_header(packed.subspan(kHeaderOffset))) <= int64_t{unpacked_size};
}

}  // namespace

std::vector<uint8_t> unpack_logo(std::span<const uint8_t> packed) {
  if (packed.size() < kFirstPacket) return {};
  const uint16_t unpacked_size = word_at(packed, kSizeOffset);
  if (unpacked_size < kHeaderBytes || unpacked_size > kLogoMaxUnpacked) return {};
  if (!rows_fit(packed, unpacked_size)) return {};

  std::vector<uint8_t> block(unpacked_size, 0);
  std::memcpy(block.data(), packed.data() + kHeaderOffset, kHeaderBytes);

  // N is checked before each packet; a packet running past N is cut at N,
  // and packed bytes that end early leave the rest of the block at zero.
  std::size_t produced = kHeaderBytes;
  std::size_t in = kFirstPacket;
  while (produced < unpacked_size && in < packed.size()) {
    const uint8_t control = packed[in++];
    const std::size_t missing = unpacked_size - produced;
    if (control & kRunBit) {
      if (in >= packed.size()) break;
      const uint8_t value = packed[in++];
      const std::size_t n = (control - kRunBit) + kShortestRun;
      std::fill_n(block.begin() + static_cast<std::ptrdiff_t>(produced), std::min(n, missing),
                  value);
      produced += n;
    } else {
      const std::size_t n = std::size_t{control} + 1;
      const std::size_t copied = std::min({n, missing, packed.size() - in});
      std::memcpy(block.data() + produced, packed.data() + in, copied);
      in += copied;
      produced += n;
    }
  }
  return block;
}

void show_logo(Program& p, const char* name, int16_t x, int16_t y, DrawMode mode) {
  pc::Pc& pc = p.pc;
  std::vector<uint8_t> block;
  // The default drive only: the logo has no search over A: and B:.
  const int handle = pc.open_file(name);
  if (handle >= 0) {
    std::vector<uint8_t> file(LOGO_READ_LIMIT);
    const int read = pc.read_file(handle, file);
    pc.close_file(handle);
    if (read > 0) {
      block = unpack_logo(std::span<const uint8_t>(file).first(static_cast<std::size_t>(read)));
    }
  }
  // Light grey comes after the unpacking and before any drawing, and also
  // when there is no logo, so the intro looks the same apart from it.
  set_colours(p, kLogoColours.background, kLogoColours.palette);
  if (!block.empty()) draw_picture(p, x, y, block, mode, 1);
}

}  // namespace wordpal
