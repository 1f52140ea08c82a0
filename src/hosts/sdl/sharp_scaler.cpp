/*
 * Scales 32-bit pixels in two passes: each source row that is needed is stretched to the output
 * width into wide_rows_, then each output row is copied from one of those rows or blended from
 * two. axis_taps gives each output pixel on one axis a source index and a weight out of 256. fit
 * caches the column and row taps for each size. rows_showing uses the same taps to find the output
 * rows a source band reaches.
 */
#include "sharp_scaler.h"

#include <algorithm>
#include <cstring>

namespace wordpal::sdl {
namespace {

// Mixes a and b with a weighted wa/256. Red and blue share one multiply because their 8-bit lanes
// are 16 bits apart, and each lane's sum stays at most 255*256. The top byte comes out 0.
uint32_t blend(uint32_t a, uint32_t b, uint32_t wa) {
  const uint32_t wb = 256 - wa;
  const uint32_t rb = (((a & 0xFF00FFu) * wa + (b & 0xFF00FFu) * wb) >> 8) & 0xFF00FFu;
  const uint32_t g = (((a & 0x00FF00u) * wa + (b & 0x00FF00u) * wb) >> 8) & 0x00FF00u;
  return rb | g;
}

}  // namespace

std::vector<SharpScaler::Tap> SharpScaler::axis_taps(int src, int dst) {
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(0, dst)));
  for (int o = 0; o < dst; ++o) {
    // Output pixel o covers [o, o + 1) * src / dst of the source, in
    // fixed point of 1/dst source pixels.
    const int64_t begin = static_cast<int64_t>(o) * src;
    const int64_t end = begin + src;
    const auto first = static_cast<int>(begin / dst);
    const int64_t boundary = static_cast<int64_t>(first + 1) * dst;
    // Example growing 200 to 240: o=5 spans 1000..1200 against boundary 1200, so it gets {4,256}.
    // o=4 spans 800..1000 across boundary 960, so it gets {3,(960-800)*256/200} = {3,204}.
    if (end <= boundary || src > dst) {
      // Wholly inside one source pixel; when shrinking, the nearest one.
      const int nearest = src > dst ? static_cast<int>((begin + end) / 2 / dst) : first;
      taps[static_cast<std::size_t>(o)] = {std::min(nearest, src - 1), 256};
    } else {
      const auto weight = static_cast<int>((boundary - begin) * 256 / src);
      taps[static_cast<std::size_t>(o)] = {first, weight};
    }
  }
  return taps;
}

SharpScaler::RowSpan SharpScaler::rows_showing(int src_h, int dst_h, int first_src, int last_src) {
  const std::vector<Tap> taps = axis_taps(src_h, dst_h);
  int first = dst_h;
  int end = 0;
  for (int y = 0; y < dst_h; ++y) {
    const Tap t = taps[static_cast<std::size_t>(y)];
    // A blended tap also reads the source pixel after its index.
    const int last_used = t.weight == 256 ? t.index : t.index + 1;
    if (last_used >= first_src && t.index <= last_src) {
      first = std::min(first, y);
      end = y + 1;
    }
  }
  return first < end ? RowSpan{first, end} : RowSpan{0, 0};
}

void SharpScaler::fit(int src_w, int src_h, int dst_w, int dst_h) {
  if (src_w == src_w_ && src_h == src_h_ && dst_w == dst_w_ && dst_h == dst_h_) return;
  columns_ = axis_taps(src_w, dst_w);
  rows_ = axis_taps(src_h, dst_h);
  src_w_ = src_w;
  src_h_ = src_h;
  dst_w_ = dst_w;
  dst_h_ = dst_h;
  // One output-width row per source row, indexed by source row.
  wide_rows_.assign(static_cast<std::size_t>(dst_w) * src_h, 0);
}

void SharpScaler::scale(const uint32_t* src, int src_w, int src_h, uint32_t* dst, int dst_w,
                        int dst_h, int dst_pitch) {
  scale_rows(src, src_w, src_h, dst, dst_w, dst_h, dst_pitch, 0, dst_h);
}

void SharpScaler::scale_rows(const uint32_t* src, int src_w, int src_h, uint32_t* dst, int dst_w,
                             int dst_h, int dst_pitch, int first_row, int end_row) {
  if (src_w <= 0 || src_h <= 0 || dst_w <= 0 || dst_h <= 0) return;
  first_row = std::max(first_row, 0);
  end_row = std::min(end_row, dst_h);
  if (first_row >= end_row) return;
  fit(src_w, src_h, dst_w, dst_h);
  // Only the source rows these output rows read are scaled across.
  const Tap last_tap = rows_[static_cast<std::size_t>(end_row - 1)];
  const int first_src = rows_[static_cast<std::size_t>(first_row)].index;
  const int last_src =
      std::min(src_h - 1, last_tap.weight == 256 ? last_tap.index : last_tap.index + 1);
  for (int y = first_src; y <= last_src; ++y) {
    const uint32_t* in = src + static_cast<std::size_t>(y) * src_w;
    uint32_t* out = wide_rows_.data() + static_cast<std::size_t>(y) * dst_w;
    for (int x = 0; x < dst_w; ++x) {
      const Tap t = columns_[static_cast<std::size_t>(x)];
      out[x] = t.weight == 256 ? in[t.index] : blend(in[t.index], in[t.index + 1], t.weight);
    }
  }
  for (int y = first_row; y < end_row; ++y) {
    const Tap t = rows_[static_cast<std::size_t>(y)];
    uint32_t* out = dst + static_cast<std::size_t>(y) * dst_pitch;
    const uint32_t* a = wide_rows_.data() + static_cast<std::size_t>(t.index) * dst_w;
    if (t.weight == 256) {
      std::memcpy(out, a, static_cast<std::size_t>(dst_w) * sizeof(uint32_t));
      continue;
    }
    const uint32_t* b = a + dst_w;
    // Equal neighbours are copied exactly, keeping the top byte that blend would clear.
    for (int x = 0; x < dst_w; ++x) out[x] = a[x] == b[x] ? a[x] : blend(a[x], b[x], t.weight);
  }
}

}  // namespace wordpal::sdl
