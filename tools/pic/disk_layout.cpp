#include "disk_layout.h"


namespace pic {

const std::vector<std::string_view>& disk_words() {
  static const std::vector<std::string_view> words = {
      "foot",   "turtle", "drum",    "salt",   "truck",  "clock",      "milk",  "egg",
      "spider", "cake",   "letter",  "plane",  "baseball", "candle",   "jet",   "ice",
      "duck",   "corn",   "clown",   "broom",  "dog",    "wheel",      "girl",  "boy",
      "fan",    "mop",    "flashlight", "TV",  "dart",   "bird",       "sun",   "ghost",
      "unicorn", "doctor", "phone",  "school", "goat",   "bed",        "kite",  "sword",
      "Indian", "baby",   "fox",     "cat",    "alien",  "mask",       "knot",  "astronaut",
      "teapot", "farm"};
  return words;
}

namespace {

// Characters DOS refuses in a file name besides path characters and control
// codes: wildcards, the blank, and its command line's separators.
constexpr std::string_view kRefused = " \"*+,;<=>?[]|";

std::string upper(std::string_view text) {
  std::string out;
  for (char c : text) out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return out;
}

}  // namespace

std::string dos_name(std::string_view word) { return upper(word.substr(0, 8)); }

std::optional<std::string> dos_file_name(std::string_view name) {
  if (name.empty() || name.front() == '.') return std::nullopt;
  if (name.find("..") != std::string_view::npos) return std::nullopt;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == ':') return std::nullopt;
    if (kRefused.find(c) != std::string_view::npos) return std::nullopt;
  }
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (extension.find('.') != std::string_view::npos) return std::nullopt;
  std::string out = upper(base.substr(0, 8));
  if (!extension.empty()) out += "." + upper(extension.substr(0, 3));
  return out;
}

const std::vector<DiskFile>& disk_files() {
  static const std::vector<DiskFile> files = [] {
    std::vector<DiskFile> all = {
        {"WORDPAL", "title image", Screen::Title, FileKind::Picture, 16006, 1, true,
         {{320, 200, "the full screen"}}},
        {"LOGO.DAT", "logo", Screen::Logo, FileKind::PackedLogo, 9500, 1, false,
         {{320, 192, "its place at (0, 0), above the loading text at y 192"}}},
        {"TITLE.PIC", "menu banner", Screen::Menu, FileKind::Picture, 1266, 0, false,
         {{280, 53, "its place at (40, 11), above the first menu text at y 64"}}},
        {"ARROW.PIC", "menu arrow", Screen::Menu, FileKind::Picture, 282, 0, false,
         {{48, 37, "its places at x 272, y 56 to 163 (screen edge 320, bottom 200)"}}},
        {"SALIDA.PIC", "exit icon", Screen::Menu, FileKind::Picture, 230, 0, false,
         {{284, 32, "its place at (36, 168) (screen bottom 200)"}}},
    };
    for (std::string_view word : disk_words()) {
      all.push_back({dos_name(word), std::string(word), Screen::Activity, FileKind::Picture, 4932, 3,
                     false,
                     {{224, 68, "the picture place at (96, 60), above the caption at y 128"},
                      {112, 112, "the gap in the answer line at y 88, at most 112 wide"}}});
    }
    return all;
  }();
  return files;
}

}  // namespace pic
