// pack-picture's pure pieces: the colour rule, the fit with the screen's
// squeeze, transparency and rims, separating lines, the movements, the
// preview, and reading photos (orientation, damaged and oversized files).

#include <gtest/gtest.h>

#include <algorithm>

#include "colour_classes.h"
#include "pack_picture.h"
#include "photo_decode.h"
#include "photo_fixtures.h"
#include "pic_error.h"

namespace {

using pic::ActivityColour;
using pic::Movement;
using pic::PixelImage;
using pic_test::disc;
using pic_test::filled;
using pic_test::painted;

constexpr uint8_t kBlack = 0, kGreen = 1, kRed = 2, kBrown = 3;

TEST(ColourClass, ByHueAndLightness) {
  struct Case {
    uint32_t rgb;
    ActivityColour want;
  };
  const Case cases[] = {
      {0x000000, ActivityColour::Black}, {0x4C4C4C, ActivityColour::Black},  // dark grey
      {0x606060, ActivityColour::Black}, {0x6C6C6C, ActivityColour::Brown},  // 0.42 either side
      {0xFFFFFF, ActivityColour::Brown}, {0xFFF0F5, ActivityColour::Brown},  // white, a pale tint
      {0x3A0000, ActivityColour::Black}, {0x4D0000, ActivityColour::Red},    // 0.30 either side
      {0xFF0000, ActivityColour::Red},   {0xFF69B4, ActivityColour::Red},    // red, pink
      {0xFF4000, ActivityColour::Red},   {0xFF4800, ActivityColour::Brown},  // 16 degrees
      {0xFFA500, ActivityColour::Brown}, {0xFFFF00, ActivityColour::Brown},  // orange, yellow
      {0xAAFF00, ActivityColour::Green}, {0x0000FF, ActivityColour::Green},  // 68..270
      {0x00BFFF, ActivityColour::Green}, {0x8000FF, ActivityColour::Red},    // sky, purple
      {0xFF00D0, ActivityColour::Red},   {0x7D4533, ActivityColour::Red},    // magenta, brown-red
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pic::colour_class(uint8_t(c.rgb >> 16), uint8_t(c.rgb >> 8), uint8_t(c.rgb)), c.want)
        << std::hex << c.rgb;
  }
}

TEST(ColourClass, HexColours) {
  struct Case {
    const char* text;
    std::optional<uint32_t> want;
  };
  const Case cases[] = {{"ff8800", 0xFF8800},     {"#00aaFF", 0x00AAFF}, {"#fff", std::nullopt},
                        {"12345g", std::nullopt}, {"", std::nullopt},    {"1234567", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(pic::parse_hex_colour(c.text), c.want) << c.text;
}

struct Box {
  int x0 = 1000, y0 = 1000, x1 = -1, y1 = -1;  // inclusive; x1 < 0: nothing drawn
  int width() const { return x1 - x0 + 1; }
  int height() const { return y1 - y0 + 1; }
};

// Where frame `f` of `picture` is not black.
Box drawn(const PixelImage& picture, int f = 0) {
  Box box;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < pic::kPackFrameWidth; ++x) {
      if (picture.at(f * pic::kPackFrameWidth + x, y) == kBlack) continue;
      box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
    }
  }
  return box;
}

TEST(PackPicture, FitsWholeSqueezedAndCentred) {
  struct Case {
    const char* what;
    int w, h;
    int want_w, want_h;  // the drawn box, give or take a pixel
  };
  // Fitted into 92x59 with the height squeezed to 5/6: a square is 71 wide
  // and 59 tall on the screen, which looks square on its tall pixels.
  const Case cases[] = {
      {"square", 120, 120, 71, 59},   {"wide", 300, 50, 92, 13},
      {"tall", 50, 300, 12, 59},      {"a large photo", 3000, 3000, 71, 59},
      {"a few pixels", 3, 3, 71, 59},
  };
  for (const Case& c : cases) {
    const PixelImage picture = pic::make_pack_picture(filled(c.w, c.h, 0xFFFF0000), Movement::None);
    ASSERT_EQ(picture.width, pic::kPackFrameWidth) << c.what;
    ASSERT_EQ(picture.height, pic::kPackFrameHeight) << c.what;
    const Box box = drawn(picture);
    EXPECT_NEAR(box.width(), c.want_w, 1) << c.what;
    EXPECT_NEAR(box.height(), c.want_h, 1) << c.what;
    EXPECT_NEAR(box.x0 + box.x1, pic::kPackFrameWidth - 1, 1) << c.what;
    EXPECT_NEAR(box.y0 + box.y1, pic::kPackFrameHeight - 1, 1) << c.what;
    EXPECT_TRUE(std::all_of(picture.values.begin(), picture.values.end(), [](uint8_t v) {
      return v == kBlack || v == kRed;
    })) << c.what;
  }
}

TEST(PackPicture, TransparencyIsTheBackgroundAndDarkEdgesGetARim) {
  // A black disc would vanish into the black background: a brown ring shows it.
  const PixelImage dark = pic::make_pack_picture(disc(200, 0xFF000000), Movement::None);
  const Box ring = drawn(dark);
  EXPECT_NEAR(ring.width(), 73, 1);
  EXPECT_EQ(dark.at(52, 31), kBlack);       // the disc itself
  EXPECT_EQ(dark.at(ring.x0, 31), kBrown);  // its rim
  EXPECT_EQ(dark.at(0, 0), kBlack);         // the ground
  const PixelImage green = pic::make_pack_picture(disc(200, 0xFF22CC44), Movement::None);
  EXPECT_EQ(green.at(52, 31), kGreen);
  EXPECT_EQ(green.at(drawn(green).x0 + 10, 5), kBlack);  // a corner outside the disc
  EXPECT_EQ(std::count(green.values.begin(), green.values.end(), kBrown), 0);  // no rim needed
}

TEST(PackPicture, LinesBetweenDifferentColoursOnOnePaletteColour) {
  struct Case {
    const char* what;
    uint32_t left, right;
    bool line;
  };
  const Case cases[] = {
      {"white beside yellow, both brown", 0xFFFFFFFF, 0xFFFFD700, true},
      // Just far enough apart: the line must not depend on where the
      // meeting falls within a pixel, or it would come and go as it sways.
      {"two yellows 78 apart", 0xFFFFD700, 0xFFC8A000, true},
      {"two close yellows", 0xFFFFD700, 0xFFFFC800, false},
      {"red beside green", 0xFFFF0000, 0xFF00CC00, false},  // their colours part them already
  };
  for (const Case& c : cases) {
    const PixelImage picture = pic::make_pack_picture(
        painted(200, 200, [&](int x, int) { return x < 100 ? c.left : c.right; }), Movement::Sway);
    for (int f = 0; f < 3; ++f) {
      const Box box = drawn(picture, f);
      for (int y : {21, 31, 41}) {  // inside the square however it leans
        int black = 0;
        for (int x = box.x0 + 5; x <= box.x1 - 5; ++x)
          black += picture.at(f * pic::kPackFrameWidth + x, y) == kBlack;
        if (c.line) {
          EXPECT_TRUE(black == 1 || black == 2) << c.what << " frame " << f + 1 << " row " << y;
        } else {
          EXPECT_EQ(black, 0) << c.what << " frame " << f + 1 << " row " << y;
        }
      }
    }
  }
}

TEST(PackPicture, Movements) {
  struct Case {
    const char* name;
    int dx2, dy2, dx3, dy3;  // frames 2 and 3: the drawn box's top left against the still's
    int grow3;               // frame 3's width against the still's
  };
  // Each one starts from the same fitted still; a movement that would leave
  // the frame has shrunk the picture first.
  const Case cases[] = {
      {"hop", 0, -3, 0, -6, 0},
      {"slide", 3, 0, 6, 0, 0},
      {"bob", 0, -2, -2, 3, 3},
      {"grow", -2, -3, -4, -6, 7},
  };
  for (const Case& c : cases) {
    const auto movement = pic::parse_movement(c.name);
    ASSERT_TRUE(movement) << c.name;
    const PixelImage picture = pic::make_pack_picture(filled(90, 90, 0xFF00AA00), *movement);
    ASSERT_EQ(picture.width, 3 * pic::kPackFrameWidth) << c.name;
    const Box still = drawn(picture, 0), second = drawn(picture, 1), third = drawn(picture, 2);
    EXPECT_NEAR(second.x0 - still.x0, c.dx2, 1) << c.name;
    EXPECT_NEAR(second.y0 - still.y0, c.dy2, 1) << c.name;
    EXPECT_NEAR(third.x0 - still.x0, c.dx3, 1) << c.name;
    EXPECT_NEAR(third.y0 - still.y0, c.dy3, 1) << c.name;
    EXPECT_NEAR(third.width() - still.width(), c.grow3, 1) << c.name;
  }
}

TEST(PackPicture, EveryMovementKeepsTheFigureInsideAndMoves) {
  for (const pic::MovementName& m : pic::movements()) {
    // As large as the fit allows, and opaque to its edges.
    const PixelImage picture = pic::make_pack_picture(filled(92, 71, 0xFFFF0000), m.movement);
    const int frames = picture.width / pic::kPackFrameWidth;
    EXPECT_EQ(frames, m.movement == Movement::None ? 1 : 3) << m.name;
    for (int f = 0; f < frames; ++f) {
      const Box box = drawn(picture, f);
      EXPECT_TRUE(box.x0 > 0 && box.y0 > 0 && box.x1 < pic::kPackFrameWidth - 1 &&
                  box.y1 < pic::kPackFrameHeight - 1)
          << m.name << " frame " << f + 1 << " touches the frame's edge";
    }
    auto frame = [&](int f) {
      std::vector<uint8_t> values;
      for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < pic::kPackFrameWidth; ++x)
          values.push_back(picture.at(f * pic::kPackFrameWidth + x, y));
      return values;
    };
    if (frames == 3) {
      EXPECT_NE(frame(0), frame(1)) << m.name;
      EXPECT_NE(frame(1), frame(2)) << m.name;
      EXPECT_NE(frame(0), frame(2)) << m.name;
    }
  }
  // Sway leans the top one way, then the other.
  const PixelImage sway = pic::make_pack_picture(filled(60, 120, 0xFFFF0000), Movement::Sway);
  const Box still = drawn(sway, 0), left = drawn(sway, 1), right = drawn(sway, 2);
  EXPECT_LT(left.x0, still.x0);
  EXPECT_GT(right.x1, still.x1);
  EXPECT_FALSE(pic::parse_movement("spin"));
  EXPECT_FALSE(pic::parse_movement(""));
}

TEST(PackPicture, PreviewShowsEachFrameOnTallPixels) {
  PixelImage picture(3 * pic::kPackFrameWidth, pic::kPackFrameHeight);
  picture.at(0, 0) = kGreen;
  picture.at(pic::kPackFrameWidth * 2 + 103, 62) = kRed;
  const pic::ColourImage sheet = pic::preview_sheet(picture);
  EXPECT_EQ(sheet.width, 10 + 3 * (520 + 10));
  EXPECT_EQ(sheet.height, 378 + 20);
  EXPECT_EQ(sheet.at(0, 0), 0xFF808080u);    // the grey around
  EXPECT_EQ(sheet.at(10, 10), 0xFF00AA00u);  // the first pixel, 5x6
  EXPECT_EQ(sheet.at(14, 15), 0xFF00AA00u);
  EXPECT_EQ(sheet.at(15, 10), 0xFF000000u);
  EXPECT_EQ(sheet.at(10 + 2 * 530 + 519, 10 + 377), 0xFFAA0000u);  // the last, of frame 3
  EXPECT_EQ(pic::preview_sheet(PixelImage(104, 63)).width, 10 + 530);
}

TEST(PhotoDecode, PngAndJpegWithTheirColours) {
  const pic::ColourImage image =
      painted(40, 30, [](int x, int) { return x < 20 ? 0xFFFF0000u : 0x8000AA00u; });
  const pic::ColourImage png = pic::decode_photo(pic_test::png_of(image), "a.png");
  EXPECT_EQ(png.argb, image.argb);
  const pic::ColourImage jpeg = pic::decode_photo(pic_test::jpeg_of(image), "a.jpg");
  ASSERT_EQ(jpeg.width, 40);
  ASSERT_EQ(jpeg.height, 30);
  EXPECT_EQ(jpeg.at(5, 5) >> 24, 0xFFu);  // JPEG has no transparency
  EXPECT_NEAR(int((jpeg.at(5, 5) >> 16) & 0xFF), 0xFF, 8);
  EXPECT_NEAR(int(jpeg.at(5, 5) & 0xFF), 0, 8);
}

// `bytes` with its 16-bit big-endian value at `at` set.
std::vector<uint8_t> with_u16(std::vector<uint8_t> bytes, std::size_t at, uint16_t value) {
  bytes[at] = uint8_t(value >> 8);
  bytes[at + 1] = uint8_t(value);
  return bytes;
}

std::size_t find_marker(const std::vector<uint8_t>& jpeg, uint8_t marker) {
  for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) return i;
  return jpeg.size();
}

TEST(PhotoDecode, Refusals) {
  const std::vector<uint8_t> jpeg = pic_test::jpeg_of(filled(64, 48, 0xFF336699));
  const std::vector<uint8_t> png = pic_test::png_of(filled(64, 48, 0xFF336699));
  const std::size_t sof = find_marker(jpeg, 0xC0);  // height at +5, width at +7
  ASSERT_LT(sof, jpeg.size());
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;
  };
  const Case cases[] = {
      {"empty", {}, "neither a PNG nor a JPEG"},
      {"a GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, "neither a PNG nor a JPEG"},
      {"a JPEG cut short", std::vector<uint8_t>(jpeg.begin(), jpeg.end() - 20),
       "ends before its picture"},
      {"a JPEG cut in its tables",
       std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2), "unreadable JPEG"},
      {"a JPEG's header only", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 4),
       "unreadable JPEG"},
      {"a JPEG of 60000 by 60000", with_u16(with_u16(jpeg, sof + 5, 60000), sof + 7, 60000),
       "larger than pack-picture takes"},
      {"a JPEG 20000 wide", with_u16(jpeg, sof + 7, 20000), "larger than pack-picture takes"},
      {"a JPEG of no height", with_u16(jpeg, sof + 5, 0), "unreadable JPEG"},
      {"a PNG of 16385 by 1", with_u16(with_u16(png, 16, 0), 18, 16385),
       "larger than pack-picture takes"},
      {"a PNG cut short", std::vector<uint8_t>(png.begin(), png.end() - 20), "broken PNG"},
      {"a PNG without its end", std::vector<uint8_t>(png.begin(), png.end() - 12), "truncated PNG"},
  };
  for (const Case& c : cases) {
    try {
      pic::decode_photo(c.bytes, "in");
      ADD_FAILURE() << c.what << ": read";
    } catch (const pic::PicError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.what << ": " << e.what();
    }
  }
}

// An APP1 segment's body with one directory entry: the orientation.
std::vector<uint8_t> exif(bool big_endian, uint16_t orientation, uint16_t type = 3) {
  auto u16 = [&](uint16_t v) {
    return big_endian ? std::vector<uint8_t>{uint8_t(v >> 8), uint8_t(v)}
                      : std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8)};
  };
  std::vector<uint8_t> out = {'E', 'x', 'i', 'f', 0, 0};
  for (auto part :
       {big_endian ? std::vector<uint8_t>{'M', 'M'} : std::vector<uint8_t>{'I', 'I'}, u16(42),
        big_endian ? std::vector<uint8_t>{0, 0, 0, 8} : std::vector<uint8_t>{8, 0, 0, 0}, u16(1),
        u16(0x0112), u16(type), u16(1), u16(0), u16(orientation), u16(0), u16(0), u16(0)})
    out.insert(out.end(), part.begin(), part.end());
  return out;
}

TEST(PhotoDecode, ExifOrientation) {
  struct Case {
    const char* what;
    std::vector<uint8_t> app1;
    int want;
  };
  std::vector<uint8_t> cut = exif(true, 6);
  cut.resize(cut.size() - 8);
  const Case cases[] = {
      {"Motorola order", exif(true, 6), 6},
      {"Intel order", exif(false, 8), 8},
      {"out of range", exif(true, 9), 1},
      {"not a SHORT", exif(true, 6, 4), 1},
      {"cut short", cut, 1},
      {"not Exif", {'J', 'F', 'I', 'F', 0, 0}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(pic::exif_orientation(c.app1), c.want) << c.what;

  // A 3x2 image with its pixels numbered 1..6, turned as each orientation says.
  const pic::ColourImage image =
      painted(3, 2, [](int x, int y) { return uint32_t(y * 3 + x + 1); });
  struct Turn {
    int orientation;
    int w, h;
    std::vector<uint32_t> want;
  };
  const Turn turns[] = {
      {1, 3, 2, {1, 2, 3, 4, 5, 6}}, {2, 3, 2, {3, 2, 1, 6, 5, 4}}, {3, 3, 2, {6, 5, 4, 3, 2, 1}},
      {4, 3, 2, {4, 5, 6, 1, 2, 3}}, {5, 2, 3, {1, 4, 2, 5, 3, 6}}, {6, 2, 3, {4, 1, 5, 2, 6, 3}},
      {7, 2, 3, {6, 3, 5, 2, 4, 1}}, {8, 2, 3, {3, 6, 2, 5, 1, 4}},
  };
  for (const Turn& t : turns) {
    const pic::ColourImage out = pic::apply_orientation(image, t.orientation);
    EXPECT_EQ(out.width, t.w) << t.orientation;
    EXPECT_EQ(out.height, t.h) << t.orientation;
    EXPECT_EQ(out.argb, t.want) << t.orientation;
  }
}

}  // namespace
