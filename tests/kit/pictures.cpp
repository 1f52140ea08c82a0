/*
 * Builds the fixture disk's picture files in memory. solid_frames writes each frame as three
 * little-endian words (width, height, zero) followed by height * width / 4 fill bytes. packed_logo
 * wraps one solid frame in run packets. fixture_pictures names the files and collects them, giving
 * each word three frames whose fill bytes come from word_frame_byte.
 */
#include "kit/built_in_words.h"
#include "kit/pictures.h"

#include "vocabulary.h"

namespace wordpal::test {
namespace {

// Low byte first; only the low 16 bits of v survive.
void put16(std::vector<uint8_t>& out, int v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

}  // namespace

std::vector<uint8_t> solid_frames(int width, int height, const std::vector<uint8_t>& fills) {
  std::vector<uint8_t> out;
  for (uint8_t fill : fills) {
    put16(out, width);
    put16(out, height);
    put16(out, 0);
    // Four 2-bit pixels per byte, so a 64 x 40 word frame is 640 bytes of the fill.
    out.insert(out.end(), static_cast<std::size_t>(height * width / 4), fill);
  }
  return out;
}

std::vector<uint8_t> packed_logo() {
  const int pixels = kLogoHeight * kLogoWidth / 4;
  std::vector<uint8_t> out;
  put16(out, 0xBEEF);
  // The length after unpacking: the 6 bytes of width, height and zero word plus the pixel bytes, 6
  // + 100 for the 40 x 10 logo.
  put16(out, 6 + pixels);
  put16(out, kLogoWidth);
  put16(out, kLogoHeight);
  put16(out, 0);
  for (int left = pixels; left > 0;) {
    const int n = std::min(left, 130);
    // A packet codes n repeats, at most 130, as 0x80 + n - 3; the logo's 100 bytes make one
    // packet, 0xE1 then kLogoByte.
    out.push_back(static_cast<uint8_t>(0x80 + n - 3));
    out.push_back(kLogoByte);
    left -= n;
  }
  return out;
}

std::vector<NamedFile> fixture_pictures(FixtureChoice choice) {
  std::vector<NamedFile> files;
  if (choice.with_logo) files.emplace_back("logo.dat", packed_logo());
  files.emplace_back("arrow.pic", solid_frames(kArrowWidth, kArrowHeight, {kArrowByte}));
  files.emplace_back("salida.pic", solid_frames(32, 16, {kExitByte}));
  files.emplace_back("title.pic", solid_frames(64, 20, {kTitleByte}));
  if (choice.with_wordpal) files.emplace_back("wordpal", solid_frames(320, 200, {kWordpalByte}));
  for (int w = 0; w < built_in_count(); ++w) {
    // Word files are named by the word cut to eight characters.
    files.emplace_back(
        std::string(word_name(w)).substr(0, 8),
        solid_frames(kWordWidth, kWordHeight,
                     {word_frame_byte(w, 1), word_frame_byte(w, 2), word_frame_byte(w, 3)}));
  }
  return files;
}

}  // namespace wordpal::test
