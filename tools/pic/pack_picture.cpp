#include "pack_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "colour_classes.h"
#include "screens.h"

namespace pic {
namespace {

constexpr double kSqueeze = 5.0 / 6.0;  // a screen pixel is 6 units tall for 5 wide
constexpr int kSamples = 4;             // samples per pixel along each axis
constexpr int kCoveredSamples = 6;      // of 16: fewer leave the pixel background
constexpr double kDarkWeight = 2.0;     // a dark sample's vote
constexpr double kFitWidth = 92, kFitHeight = 59;
constexpr double kEdgeDistance = 72;  // colours this far apart get a line between them
constexpr int kMargin = 8;            // pixels looked at around the frame

constexpr std::array<MovementName, 6> kMovements = {{
    {"none", Movement::None, "one still picture"},
    {"sway", Movement::Sway, "leans left, then right"},
    {"bob", Movement::Bob, "rises a little, then squats"},
    {"hop", Movement::Hop, "jumps up in two steps"},
    {"grow", Movement::Grow, "grows a little, twice"},
    {"slide", Movement::Slide, "moves right in two steps"},
}};

// One frame's change to the still picture, in pixels and degrees; scale and
// turn are about the bottom of the figure's middle.
struct Motion {
  double dx = 0, dy = 0;      // move
  double degrees = 0;         // turn, clockwise
  double sx = 1.0, sy = 1.0;  // scale
};

std::array<Motion, 2> motions(Movement movement) {
  switch (movement) {
    case Movement::Sway: return {{{.degrees = -4}, {.degrees = 4}}};
    case Movement::Bob: return {{{.dy = -2}, {.sx = 1.04, .sy = 0.94}}};
    case Movement::Hop: return {{{.dy = -3}, {.dy = -6}}};
    case Movement::Grow: return {{{.sx = 1.05, .sy = 1.05}, {.sx = 1.1, .sy = 1.1}}};
    case Movement::Slide: return {{{.dx = 3}, {.dx = 6}}};
    case Movement::None: break;
  }
  return {};
}

// Premultiplied colour and coverage, 0..255.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

// The source reduced by whole blocks to about the samples the frame takes
// of it, so that a large photo is averaged rather than picked at.
struct Working {
  int width = 0, height = 0;
  double factor = 1;  // source pixels per working pixel
  std::vector<Rgba> pixels;

  Rgba at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    return pixels[static_cast<std::size_t>(y) * width + x];
  }
  // The working pixel a point in source pixels falls in, unblended.
  Rgba nearest(double sx, double sy) const {
    return at(static_cast<int>(std::floor(sx / factor)), static_cast<int>(std::floor(sy / factor)));
  }
  // Bilinear, at a point in source pixels; nothing outside.
  Rgba sample(double sx, double sy) const {
    const double u = sx / factor - 0.5, v = sy / factor - 0.5;
    const double fu = std::floor(u), fv = std::floor(v);
    const int x = static_cast<int>(fu), y = static_cast<int>(fv);
    const float tx = static_cast<float>(u - fu), ty = static_cast<float>(v - fv);
    const Rgba p00 = at(x, y), p10 = at(x + 1, y), p01 = at(x, y + 1), p11 = at(x + 1, y + 1);
    auto mix = [&](float Rgba::*c) {
      return (p00.*c * (1 - tx) + p10.*c * tx) * (1 - ty) + (p01.*c * (1 - tx) + p11.*c * tx) * ty;
    };
    return {mix(&Rgba::r), mix(&Rgba::g), mix(&Rgba::b), mix(&Rgba::a)};
  }
};

Working reduce(const ColourImage& source, int factor) {
  Working out;
  out.factor = factor;
  out.width = (source.width + factor - 1) / factor;
  out.height = (source.height + factor - 1) / factor;
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      int n = 0;
      for (int sy = y * factor; sy < std::min(source.height, (y + 1) * factor); ++sy) {
        for (int sx = x * factor; sx < std::min(source.width, (x + 1) * factor); ++sx) {
          const uint32_t argb = source.at(sx, sy);
          const double alpha = argb >> 24;
          r += ((argb >> 16) & 0xFF) * alpha / 255;
          g += ((argb >> 8) & 0xFF) * alpha / 255;
          b += (argb & 0xFF) * alpha / 255;
          a += alpha;
          ++n;
        }
      }
      out.pixels[static_cast<std::size_t>(y) * out.width + x] = {
          static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n),
          static_cast<float>(a / n)};
    }
  }
  return out;
}

// Where the still picture stands: source pixels to screen pixels, the
// height squeezed. Motions work in unsqueezed units (y / kSqueeze), where a
// turn keeps the picture's true shape.
struct Placement {
  double k = 1;  // screen pixels per source pixel, across
  double ox = 0, oy = 0;
  double fw = 0, fh = 0;  // the figure's box in screen pixels

  Placement(const ColourImage& source, double max_w, double max_h) {
    k = std::min(max_w / source.width, max_h / (source.height * kSqueeze));
    fw = source.width * k;
    fh = source.height * k * kSqueeze;
    ox = (kPackFrameWidth - fw) / 2;
    oy = (kPackFrameHeight - fh) / 2;
  }

  // The source point a screen point of a moved frame shows.
  std::pair<double, double> source_point(double x, double y, const Motion& m) const {
    double tx = x - m.dx, ty = (y - m.dy) / kSqueeze;
    const double px = ox + fw / 2, py = (oy + fh) / kSqueeze;  // the bottom's middle
    const double turn = -m.degrees * std::numbers::pi / 180;
    const double c = std::cos(turn), s = std::sin(turn);
    const double rx = px + (tx - px) * c - (ty - py) * s;
    const double ry = py + (tx - px) * s + (ty - py) * c;
    tx = px + (rx - px) / m.sx;
    ty = py + (ry - py) / m.sy;
    return {(tx - ox) / k, (ty - oy / kSqueeze) / k};
  }
};

struct Frame {
  std::vector<int> colour;  // palette value per pixel, -1: background
  std::vector<Rgba> mean;   // the commonest source colour of the samples of that colour
  bool leaves = false;      // some of the figure is outside the frame or on its edge
};

ActivityColour class_of(const Rgba& p) {
  auto channel = [&](float c) {
    return static_cast<uint8_t>(std::clamp(std::lround(c * 255.0 / p.a), 0L, 255L));
  };
  return colour_class(channel(p.r), channel(p.g), channel(p.b));
}

// 0xRRGGBB of a premultiplied colour, unpremultiplied; 0 when uncovered.
uint32_t packed(const Rgba& p) {
  if (p.a <= 0) return 0;
  auto channel = [&](float c) {
    return static_cast<uint32_t>(std::clamp(std::lround(c * 255.0 / p.a), 0L, 255L));
  };
  return (channel(p.r) << 16) | (channel(p.g) << 8) | channel(p.b);
}

Rgba unpacked(uint32_t rgb) {
  return {float(rgb >> 16), float((rgb >> 8) & 0xFF), float(rgb & 0xFF), 255};
}

uint32_t commonest(const std::array<uint32_t, kSamples * kSamples>& colours, int count) {
  uint32_t best = colours[0];
  int best_count = 0;
  for (int i = 0; i < count; ++i) {
    int n = 0;
    for (int j = 0; j < count; ++j) n += colours[std::size_t(j)] == colours[std::size_t(i)];
    if (n > best_count) {
      best = colours[std::size_t(i)];
      best_count = n;
    }
  }
  return best;
}

Frame render(const Working& working, const Placement& place, const Motion& motion) {
  constexpr std::size_t kPixels = std::size_t{kPackFrameWidth} * kPackFrameHeight;
  Frame frame{std::vector<int>(kPixels, -1), std::vector<Rgba>(kPixels), false};
  for (int y = -kMargin; y < kPackFrameHeight + kMargin; ++y) {
    for (int x = -kMargin; x < kPackFrameWidth + kMargin; ++x) {
      const bool inside = x >= 0 && y >= 0 && x < kPackFrameWidth && y < kPackFrameHeight;
      if (!inside) {
        const auto [sx, sy] = place.source_point(x + 0.5, y + 0.5, motion);
        if (working.sample(sx, sy).a >= 128) frame.leaves = true;
        continue;
      }
      std::array<double, 4> votes{};
      // Each sample's own source colour, unblended, by class: the pixel's
      // colour for the separating lines is the commonest of its class, so a
      // line falls where two areas meet whichever way the frame is moved.
      std::array<std::array<uint32_t, kSamples * kSamples>, 4> seen{};
      std::array<int, 4> counts{};
      int covered = 0;
      for (int j = 0; j < kSamples; ++j) {
        for (int i = 0; i < kSamples; ++i) {
          const auto [sx, sy] =
              place.source_point(x + (i + 0.5) / kSamples, y + (j + 0.5) / kSamples, motion);
          const Rgba p = working.sample(sx, sy);
          if (p.a < 128) continue;
          ++covered;
          const auto c = static_cast<std::size_t>(class_of(p));
          votes[c] += c == 0 ? kDarkWeight : 1.0;
          seen[c][static_cast<std::size_t>(counts[c]++)] = packed(working.nearest(sx, sy));
        }
      }
      if (covered < kCoveredSamples) continue;
      // A moved figure keeps a pixel's margin, as the still has.
      if (x == 0 || y == 0 || x == kPackFrameWidth - 1 || y == kPackFrameHeight - 1)
        frame.leaves = true;
      std::size_t best = 0;
      for (std::size_t c = 1; c < 4; ++c)
        if (votes[c] > votes[best]) best = c;
      const std::size_t p = static_cast<std::size_t>(y) * kPackFrameWidth + x;
      frame.colour[p] = static_cast<int>(best);
      frame.mean[p] = unpacked(commonest(seen[best], counts[best]));
    }
  }
  return frame;
}

double distance(const Rgba& a, const Rgba& b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                   (a.b - b.b) * (a.b - b.b));
}

// From each pixel's colour to the frame's pixel values: the separating
// lines, then the rim.
std::vector<uint8_t> finish(const Frame& frame) {
  const int w = kPackFrameWidth, h = kPackFrameHeight;
  const std::size_t n = frame.colour.size();
  std::vector<bool> edge(n, false);
  auto separate = [&](std::size_t p, std::size_t q) {
    const int a = frame.colour[p], b = frame.colour[q];
    if (a <= 0 || a != b) return;  // background, black, or already different
    const Rgba& ca = frame.mean[p];
    const Rgba& cb = frame.mean[q];
    if (distance(ca, cb) < kEdgeDistance) return;
    // The line goes on the darker side, so a light area keeps its size.
    if (ca.r + ca.g + ca.b <= cb.r + cb.g + cb.b) {
      edge[p] = true;
    } else {
      edge[q] = true;
    }
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t p = static_cast<std::size_t>(y) * w + x;
      if (x + 1 < w) separate(p, p + 1);
      if (y + 1 < h) separate(p, p + w);
    }
  }
  std::vector<uint8_t> out(n, 0);
  for (std::size_t p = 0; p < n; ++p)
    if (frame.colour[p] > 0 && !edge[p]) out[p] = static_cast<uint8_t>(frame.colour[p]);
  std::vector<std::size_t> rim;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t p = static_cast<std::size_t>(y) * w + x;
      if (frame.colour[p] >= 0) continue;
      auto dark = [&](std::size_t q) { return frame.colour[q] >= 0 && out[q] == 0 && !edge[q]; };
      if ((x > 0 && dark(p - 1)) || (x + 1 < w && dark(p + 1)) || (y > 0 && dark(p - w)) ||
          (y + 1 < h && dark(p + w)))
        rim.push_back(p);
    }
  }
  for (std::size_t p : rim) out[p] = static_cast<uint8_t>(ActivityColour::Brown);
  return out;
}

}  // namespace

std::span<const MovementName> movements() { return kMovements; }

std::optional<Movement> parse_movement(std::string_view name) {
  for (const MovementName& m : kMovements)
    if (m.name == name) return m.movement;
  return std::nullopt;
}

std::string movement_names() {
  std::string names;
  for (const MovementName& m : kMovements)
    names += (names.empty() ? "" : ", ") + std::string(m.name);
  return names;
}

PixelImage make_pack_picture(const ColourImage& source, Movement movement) {
  std::vector<Motion> frames = {Motion{}};
  if (movement != Movement::None)
    for (const Motion& m : motions(movement)) frames.push_back(m);

  double max_w = kFitWidth, max_h = kFitHeight;
  std::vector<Frame> rendered;
  for (int attempt = 0; attempt < 12; ++attempt) {
    const Placement place(source, max_w, max_h);
    // About kSamples source samples per screen sample, whatever the source's size.
    const int factor = std::max(1, static_cast<int>(1 / (place.k * kSamples)));
    const Working working = reduce(source, factor);
    rendered.clear();
    bool leaves = false;
    for (const Motion& m : frames) {
      rendered.push_back(render(working, place, m));
      leaves = leaves || rendered.back().leaves;
    }
    if (!leaves) break;
    max_w *= 0.96;
    max_h *= 0.96;
  }

  PixelImage out(kPackFrameWidth * static_cast<int>(rendered.size()), kPackFrameHeight);
  for (std::size_t f = 0; f < rendered.size(); ++f) {
    const std::vector<uint8_t> values = finish(rendered[f]);
    for (int y = 0; y < kPackFrameHeight; ++y)
      for (int x = 0; x < kPackFrameWidth; ++x)
        out.at(static_cast<int>(f) * kPackFrameWidth + x, y) =
            values[static_cast<std::size_t>(y) * kPackFrameWidth + x];
  }
  return out;
}

ColourImage preview_sheet(const PixelImage& picture) {
  constexpr int kAcross = 5, kDown = 6, kGap = 10;
  constexpr uint32_t kGrey = 0xFF808080u;
  const Palette colours = screen_colours(Screen::Activity);
  const int frames = std::max(1, picture.width / kPackFrameWidth);
  const int fw = kPackFrameWidth * kAcross, fh = picture.height * kDown;
  ColourImage sheet{kGap + frames * (fw + kGap), fh + 2 * kGap, {}};
  sheet.argb.assign(static_cast<std::size_t>(sheet.width) * sheet.height, kGrey);
  for (int f = 0; f < frames; ++f) {
    for (int y = 0; y < fh; ++y) {
      for (int x = 0; x < fw; ++x) {
        const uint8_t value = picture.at(f * kPackFrameWidth + x / kAcross, y / kDown);
        sheet.argb[static_cast<std::size_t>(kGap + y) * sheet.width + kGap + f * (fw + kGap) + x] =
            0xFF000000u | colours[value & 3];
      }
    }
  }
  return sheet;
}

}  // namespace pic
