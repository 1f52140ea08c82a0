/*
 * Runs whole-program sessions on the headless host against a temporary picture directory, then
 * reads back what they left. fixture_disk builds one directory per DiskChoice on first use and
 * keeps it in a function-local static, so every run_session with the same choice shares that disk
 * until the static's destructor removes it at exit. The screen readers all go through byte_at,
 * which maps a pixel to its byte at four pixels per byte. text_at rebuilds glyph cells from those
 * bytes, and picture_at decodes fixture bytes into word and frame. The tone and trace helpers
 * filter the recorded notes and trace lines by index or prefix.
 */
#include "kit/built_in_words.h"
#include "session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>

#include "disk.h"
#include "font.h"
#include "video.h"
#include "vocabulary.h"

namespace wordpal::test {
namespace {

void write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Checked after the write, so a failed open or short write throws instead of leaving a partial
  // picture behind.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

struct FixtureDirs {
  // Keyed by with_wordpal; the directories are removed, errors ignored, only when the static
  // holder is destroyed at exit.
  std::map<bool, std::filesystem::path> made;
  ~FixtureDirs() {
    std::error_code ignored;
    for (auto& [key, dir] : made) std::filesystem::remove_all(dir, ignored);
  }
};

std::filesystem::path make_fixture(DiskChoice choice) {
  std::string templ = (std::filesystem::temp_directory_path() / "wordpal-program-XXXXXX").string();
  // mkdtemp rewrites the trailing XXXXXX in place, which is why the template is a writable string
  // and dir is taken from it afterwards.
  if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp");
  const std::filesystem::path dir = templ;
  FixtureChoice files;
  files.with_wordpal = choice.with_wordpal;
  for (const auto& [name, bytes] : fixture_pictures(files)) write_file(dir / name, bytes);
  return dir;
}

}  // namespace

std::filesystem::path fixture_disk(DiskChoice choice) {
  static FixtureDirs dirs;
  auto found = dirs.made.find(choice.with_wordpal);
  if (found == dirs.made.end()) {
    // The first call for a choice writes its files; later calls return the same path without
    // touching the disk.
    found = dirs.made.emplace(choice.with_wordpal, make_fixture(choice)).first;
  }
  return found->second;
}

HeadlessResult run_session(const std::string& script, uint8_t model_byte, DiskChoice disk) {
  HeadlessOptions options;
  options.script = script;
  options.model_byte = model_byte;
  options.drive_c = pc::directory_disk(fixture_disk(disk));
  return run_headless(options);
}

std::string into_activity(int a) {
  std::string s;
  // The menu arrow starts on entry 1, so a - 1 Spaces reach entry a; into_activity(3) gives "space
  // space enter ".
  for (int i = 1; i < a; ++i) s += "space ";
  return s + "enter ";
}

const HeadlessShot& shot(const HeadlessResult& r, const std::string& name) {
  for (const HeadlessShot& s : r.shots) {
    if (s.name == name) return s;
  }
  throw std::runtime_error("no shot named " + name);
}

uint8_t byte_at(const HeadlessShot& s, int x, int y) {
  return s.memory[static_cast<std::size_t>(pc::Video::pixel_offset(x / 4, y))];
}

std::string text_at(const HeadlessShot& s, int row, int column, int length) {
  std::string text;
  for (int k = column; k < column + length; ++k) {
    // A cell's 8 lines, each 2 bytes of 2-bit pixels; glyph pixels have value 3.
    pc::Glyph cell{};
    for (int line = 0; line < 8; ++line) {
      const int y = 8 * row + line;
      // Pixel 8k lies in byte 2k and pixel 8k + 4 in byte 2k + 1; joined high byte first, pixel px
      // sits at bits 14 - 2px, and any non-zero value counts as ink.
      const uint16_t pixels =
          static_cast<uint16_t>(byte_at(s, 8 * k, y) << 8 | byte_at(s, 8 * k + 4, y));
      uint8_t bits = 0;
      for (int px = 0; px < 8; ++px) {
        if (((pixels >> (14 - 2 * px)) & 3) != 0) bits |= static_cast<uint8_t>(0x80 >> px);
      }
      cell[line] = bits;
    }
    char found = '?';
    // Only printable codes 32 to 126 are tried, the first match wins, and a cell matching none
    // stays '?'.
    for (int code = 32; code < 127; ++code) {
      if (pc::glyph(static_cast<uint8_t>(code)) == cell) {
        found = static_cast<char>(code);
        break;
      }
    }
    text += found;
  }
  return text;
}

std::string text_mode_row(const HeadlessShot& s, int row) {
  std::string text;
  for (int k = 0; k < 80; ++k)
    text += static_cast<char>(s.memory[static_cast<std::size_t>((row * 80 + k) * 2)]);
  return text;
}

std::vector<int> arrow_lines(const HeadlessShot& s) {
  std::vector<int> lines;
  for (int y = 0; y < 200; ++y) {
    // A line counts only where the arrow byte starts below a non-arrow line, so each arrow yields
    // its top line once.
    const bool here = byte_at(s, 272, y) == kArrowByte;
    const bool above = y > 0 && byte_at(s, 272, y - 1) == kArrowByte;
    if (here && !above) lines.push_back(y);
  }
  return lines;
}

std::pair<int, int> picture_at(const HeadlessShot& s, int x, int y) {
  const int b = byte_at(s, x, y);
  // Fixture bytes count up by three per word, one per frame: byte 23 gives word (23 - 1) / 3 = 7,
  // frame 22 % 3 + 1 = 2. Zero or anything past the last word's third frame is no picture.
  if (b == 0 || b > 3 * built_in_count()) return {-1, 0};
  // The whole block must agree, from its top-left to its bottom-right byte.
  if (byte_at(s, x + kWordWidth - 4, y + kWordHeight - 1) != b) return {-1, 0};
  return {(b - 1) / 3, (b - 1) % 3 + 1};
}

std::string caption(const HeadlessShot& s) {
  const std::string field = text_at(s, 16, 9, 20);
  const auto first = field.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return field.substr(first, field.find_last_not_of(' ') - first + 1);
}

Tones tones_from(const HeadlessResult& r, std::size_t first) {
  // A start at or past the end gives an empty list rather than an out-of-range iterator.
  if (first >= r.tones.size()) return {};
  return Tones(r.tones.begin() + static_cast<std::ptrdiff_t>(first), r.tones.end());
}

bool contains_run(const Tones& tones, const Tones& run) {
  return std::search(tones.begin(), tones.end(), run.begin(), run.end()) != tones.end();
}

int count_frequency(const Tones& tones, uint16_t frequency) {
  int n = 0;
  for (const auto& t : tones) n += t.first == frequency;
  return n;
}

std::vector<std::string> trace_with(const HeadlessResult& r, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& line : r.trace) {
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  }
  return out;
}

Tones reward_tune() {
  return {{196, 10}, {261, 10},  {330, 10},   {392, 10}, {32767, 10},
          {330, 10}, {392, 100}, {32767, 10}, {392, 10}, {523, 10},
          {659, 10}, {784, 10},  {32767, 10}, {659, 10}, {784, 100}};
}

Tones silent_reward_tune() {
  Tones t = reward_tune();
  for (auto& note : t) note.first = 32767;
  return t;
}

}  // namespace wordpal::test

namespace wordpal::test {

std::vector<WordOpen> word_opens(const HeadlessResult& r) {
  std::vector<WordOpen> out;
  for (std::size_t i = 0; i < r.trace.size(); ++i) {
    const std::string& line = r.trace[i];
    if (line.rfind("open ", 0) != 0) continue;
    const std::string name = line.substr(5, line.find(' ', 5) - 5);
    for (int w = 0; w < built_in_count(); ++w) {
      // Names matching no built-in word, such as the fixed pictures, add nothing; trace_us[i] is
      // the time of this same trace line.
      if (name == word_name(w)) out.push_back({w, r.trace_us[i]});
    }
  }
  return out;
}

std::vector<int64_t> times_of(const HeadlessResult& r, const std::string& prefix) {
  std::vector<int64_t> out;
  for (std::size_t i = 0; i < r.trace.size(); ++i) {
    if (r.trace[i].rfind(prefix, 0) == 0) out.push_back(r.trace_us[i]);
  }
  return out;
}

}  // namespace wordpal::test
