// The window's shape and the sharp scaling of the PC's screen into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "sharp_scaler.h"
#include "window_layout.h"

namespace wordpal::sdl {
namespace {

TEST(WindowLayout, FirstSizeIsTheLargest4by3WithinMostOfTheDisplay) {
  EXPECT_EQ(initial_window_size({1280, 1024}), (Size{1040, 780}));
  EXPECT_EQ(initial_window_size({1920, 1080}), (Size{1200, 900}));
  EXPECT_EQ(initial_window_size({3840, 2160}), (Size{2400, 1800}));
  EXPECT_EQ(initial_window_size({300, 200}), (Size{320, 240}));
}

TEST(WindowLayout, LetterboxKeeps4by3Centred) {
  EXPECT_EQ(letterbox({1040, 780}), (Rect{0, 0, 1040, 780}));
  EXPECT_EQ(letterbox({1920, 1080}), (Rect{240, 0, 1440, 1080}));
  EXPECT_EQ(letterbox({800, 800}), (Rect{0, 100, 800, 600}));
  EXPECT_EQ(letterbox({0, 600}), (Rect{}));
}

// At two output pixels or more per PC pixel, each PC pixel's centre lands on
// an output pixel of exactly its colour; at any size every output pixel is
// written.
TEST(SharpScaler, PixelCentresKeepTheirColourAtEverySize) {
  struct Case {
    int sw, sh, dw, dh;
  };
  for (const Case c :
       {Case{320, 200, 1040, 780}, Case{320, 200, 960, 720}, Case{640, 200, 1040, 780},
        Case{320, 200, 1440, 1080}, Case{320, 200, 320, 240}}) {
    std::vector<uint32_t> src(static_cast<std::size_t>(c.sw) * c.sh);
    for (int y = 0; y < c.sh; ++y) {
      for (int x = 0; x < c.sw; ++x) src[y * c.sw + x] = ((x + y) % 2) ? 0xFFFFFFu : 0x0000FFu;
    }
    std::vector<uint32_t> dst(static_cast<std::size_t>(c.dw) * c.dh, 0xDEADBEEFu);
    SharpScaler scaler;
    scaler.scale(src.data(), c.sw, c.sh, dst.data(), c.dw, c.dh, c.dw);
    int wrong = 0;
    for (int y = 0; y < c.sh; ++y) {
      for (int x = 0; x < c.sw; ++x) {
        const int ox = static_cast<int>((x + 0.5) * c.dw / c.sw);
        const int oy = static_cast<int>((y + 0.5) * c.dh / c.sh);
        if (c.dw < 2 * c.sw || c.dh < 2 * c.sh) continue;  // blocks too small to have a pure middle
        if (dst[oy * c.dw + ox] != src[y * c.sw + x]) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh;
    for (uint32_t p : dst) ASSERT_NE(p, 0xDEADBEEFu);
  }
}

TEST(SharpScaler, OnlyBlockEdgesBlend) {
  // 200 rows to 780: each row is 3.9 output rows, so every output row is
  // whole except the one a row boundary falls in.
  const auto taps = SharpScaler::axis_taps(200, 780);
  int blended = 0;
  for (const auto& t : taps) blended += t.weight != 256;
  EXPECT_LE(blended, 199);
  EXPECT_GE(blended, 150);
  EXPECT_EQ(taps.front().index, 0);
  EXPECT_EQ(taps.back().index, 199);
  // Whole multiples never blend.
  for (const auto& t : SharpScaler::axis_taps(320, 960)) EXPECT_EQ(t.weight, 256);
}

// A band of output rows scaled alone matches those rows of a full scale, and
// the band that shows some changed source rows covers every output row whose
// pixels those rows alter: so redrawing only that band leaves the window as a
// full redraw would.
TEST(SharpScaler, ChangedRowsRedrawnAloneMatchAFullScale) {
  struct Case {
    int sw, sh, dw, dh, first_src, last_src;
  };
  const auto pattern = [](int sw, int sh, uint32_t seed) {
    std::vector<uint32_t> src(static_cast<std::size_t>(sw) * sh);
    for (std::size_t i = 0; i < src.size(); ++i) {
      seed = seed * 1103515245u + 12345u;
      src[i] = (seed >> 8) & 0xFFFFFFu;
    }
    return src;
  };
  for (const Case c : {Case{320, 200, 1040, 780, 90, 97}, Case{320, 200, 2880, 2160, 0, 0},
                       Case{640, 200, 1040, 780, 199, 199}, Case{320, 200, 960, 720, 50, 50},
                       Case{320, 200, 333, 250, 10, 120}, Case{320, 200, 320, 240, 37, 41},
                       Case{320, 200, 300, 150, 100, 101}}) {
    SCOPED_TRACE(::testing::Message() << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh
                                      << " rows " << c.first_src << ".." << c.last_src);
    const std::vector<uint32_t> before = pattern(c.sw, c.sh, 1);
    std::vector<uint32_t> after = before;
    const std::vector<uint32_t> other = pattern(c.sw, c.sh, 2);
    for (int y = c.first_src; y <= c.last_src; ++y) {
      std::copy_n(other.begin() + y * c.sw, c.sw, after.begin() + y * c.sw);
    }
    SharpScaler full_scaler;
    std::vector<uint32_t> full(static_cast<std::size_t>(c.dw) * c.dh);
    full_scaler.scale(after.data(), c.sw, c.sh, full.data(), c.dw, c.dh, c.dw);

    // The window as it was, then only the band redrawn by a scaler that has
    // already scaled the old screen (its cached rows are the old ones).
    SharpScaler band_scaler;
    std::vector<uint32_t> window(static_cast<std::size_t>(c.dw) * c.dh);
    band_scaler.scale(before.data(), c.sw, c.sh, window.data(), c.dw, c.dh, c.dw);
    const std::vector<uint32_t> old_window = window;
    const auto span = SharpScaler::rows_showing(c.sh, c.dh, c.first_src, c.last_src);
    ASSERT_LT(span.first, span.end);
    band_scaler.scale_rows(after.data(), c.sw, c.sh, window.data(), c.dw, c.dh, c.dw, span.first,
                           span.end);
    EXPECT_TRUE(window == full);
    // The band is no wider than the rows that really changed.
    int first_changed = c.dh, last_changed = -1;
    for (int y = 0; y < c.dh; ++y) {
      if (!std::equal(full.begin() + y * c.dw, full.begin() + (y + 1) * c.dw,
                      old_window.begin() + y * c.dw)) {
        first_changed = std::min(first_changed, y);
        last_changed = y;
      }
    }
    EXPECT_EQ(span.first, first_changed);
    EXPECT_EQ(span.end, last_changed + 1);
  }
}

TEST(SharpScaler, RowsShowingNothingIsEmpty) {
  // Shrinking drops rows: a source row no output row picks shows nowhere.
  const auto taps = SharpScaler::axis_taps(200, 100);
  int dropped = -1;
  for (int y = 0; y < 200 && dropped < 0; ++y) {
    bool used = false;
    for (const auto& t : taps) used |= t.index == y;
    if (!used) dropped = y;
  }
  ASSERT_GE(dropped, 0);
  const auto span = SharpScaler::rows_showing(200, 100, dropped, dropped);
  EXPECT_EQ(span.first, span.end);
}

}  // namespace
}  // namespace wordpal::sdl
