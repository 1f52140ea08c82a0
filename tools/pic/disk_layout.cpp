/*
 * Describes the picture disk the program reads: five fixed files (title image, logo and three menu
 * pictures) followed by one picture per built-in vocabulary word. Each entry gives its screen,
 * kind, byte limit, exact frame count (0 for any), whether it must fill its buffer exactly, and
 * the rooms its frames must fit. The menu pictures' rooms are derived from the menu layout
 * constants. Both lists are built once, on first use, in function-local statics. picture_buffer
 * maps a screen and an output name to the buffer that encode checks against.
 */
#include "disk_layout.h"

#include <algorithm>
#include <optional>

#include "dos_names.h"
#include "menu_layout.h"
#include "picture_buffers.h"
#include "picture_frame.h"
#include "vocabulary.h"

namespace pic {
namespace {

std::string place_text(wordpal::MenuPlace place) {
  return "(" + std::to_string(place.x) + ", " + std::to_string(place.y) + ")";
}

// The menu pictures' rooms, from the places the program draws them at: the
// banner above the first entry text, the arrow at its lowest line and the
// door against the screen's right edge and bottom.
Room banner_room() {
  // Text rows are 8 pixels tall, so text row 10 starts at y 80. The banner's room runs from its
  // own place to that line and to the screen's right edge.
  const int first_text_y = wordpal::menu_entries.front().text_row * 8;
  return {wordpal::kScreenWidth - wordpal::kMenuTitlePlace.x,
          first_text_y - wordpal::kMenuTitlePlace.y,
          "its place at " + place_text(wordpal::kMenuTitlePlace) +
              ", above the first menu text at y " + std::to_string(first_text_y)};
}

Room arrow_room() {
  // The lowest arrow sets the height available, since every arrow place must fit down to the
  // screen's bottom. The highest arrow appears only in the message.
  const auto [top, bottom] =
      std::minmax_element(wordpal::menu_entries.begin(), wordpal::menu_entries.end(),
                          [](const wordpal::MenuEntry& a, const wordpal::MenuEntry& b) {
                            return a.arrow_y < b.arrow_y;
                          });
  return {wordpal::kScreenWidth - wordpal::kMenuArrowX, wordpal::kScreenHeight - bottom->arrow_y,
          "its places at x " + std::to_string(wordpal::kMenuArrowX) + ", y " +
              std::to_string(top->arrow_y) + " to " + std::to_string(bottom->arrow_y) +
              " (screen edge " + std::to_string(wordpal::kScreenWidth) + ", bottom " +
              std::to_string(wordpal::kScreenHeight) + ")"};
}

Room door_room() {
  return {wordpal::kScreenWidth - wordpal::kMenuDoorPlace.x,
          wordpal::kScreenHeight - wordpal::kMenuDoorPlace.y,
          "its place at " + place_text(wordpal::kMenuDoorPlace) + " (screen bottom " +
              std::to_string(wordpal::kScreenHeight) + ")"};
}

}  // namespace

// `names` owns the strings and `words` views into it; both are static, so the views stay valid for
// the life of the program. Vocabulary order is kept.
const std::vector<std::string_view>& disk_words() {
  // The built-in words' pictures, named by the words (data/packs/en).
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const wordpal::VocabularyWord& w : wordpal::built_in_vocabulary().words)
      all.push_back(w.picture);
    return all;
  }();
  static const std::vector<std::string_view> words(names.begin(), names.end());
  return words;
}

std::string dos_name(std::string_view word) {
  // A word that DOS refuses is kept unchanged, which later shows up as that name not matching any
  // file in the folder.
  return wordpal::dos_file_name(word).value_or(std::string(word));
}

const std::vector<DiskFile>& disk_files() {
  static const std::vector<DiskFile> files = [] {
    // Order matters: the contact sheet starts new shelves at index 2 (after the title image and
    // logo) and index 5 (after the three menu pictures).
    std::vector<DiskFile> all = {
        {"WORDPAL",
         "title image",
         Screen::Title,
         FileKind::Picture,
         wordpal::kTitleImageBytes,
         1,
         true,
         {{wordpal::kScreenWidth, wordpal::kScreenHeight, "the full screen"}}},
        {"LOGO.DAT",
         "logo",
         Screen::Logo,
         FileKind::PackedLogo,
         wordpal::LOGO_READ_LIMIT,
         1,
         false,
         {{320, 192, "its place at (0, 0), above the loading text at y 192"}}},
        {"TITLE.PIC",
         "menu banner",
         Screen::Menu,
         FileKind::Picture,
         wordpal::kTitlePictureBytes,
         0,
         false,
         {banner_room()}},
        {"ARROW.PIC",
         "menu arrow",
         Screen::Menu,
         FileKind::Picture,
         wordpal::kArrowPictureBytes,
         0,
         false,
         {arrow_room()}},
        {"SALIDA.PIC",
         "exit icon",
         Screen::Menu,
         FileKind::Picture,
         wordpal::kExitPictureBytes,
         0,
         false,
         {door_room()}},
    };
    // Each word expects exactly 3 frames, and every frame must fit both the picture place and the
    // gap in the answer line.
    for (std::string_view word : disk_words()) {
      all.push_back({dos_name(word),
                     std::string(word),
                     Screen::Activity,
                     FileKind::Picture,
                     wordpal::kWordPictureBytes,
                     3,
                     false,
                     {{224, 68, "the picture place at (96, 60), above the caption at y 128"},
                      {112, 112, "the gap in the answer line at y 88, at most 112 wide"}}});
    }
    return all;
  }();
  return files;
}

PictureBuffer picture_buffer(Screen screen, std::string_view file_name) {
  const std::string bytes_text = "-byte buffer";
  // The logo is always checked against its unpacked block, whatever the output name.
  if (screen == Screen::Logo) {
    return {wordpal::kLogoMaxUnpacked,
            "the logo's " + std::to_string(wordpal::kLogoMaxUnpacked) + "-byte unpacked block"};
  }
  // Empty when DOS refuses the name; then only the largest buffer can apply.
  const std::optional<std::string> asked = wordpal::dos_file_name(file_name);
  const DiskFile* largest = nullptr;
  for (const DiskFile& file : disk_files()) {
    if (file.screen != screen || file.kind != FileKind::Picture) continue;
    // Only a file of the same screen and kind matches. Encoding ARROW.PIC under --screen menu gets
    // the arrow's buffer, while under another screen the name is ignored.
    if (asked && *asked == file.dos_name) {
      return {file.max_bytes, file.dos_name + "'s " + std::to_string(file.max_bytes) + bytes_text};
    }
    // Among equal sizes the first file listed is kept.
    if (largest == nullptr || file.max_bytes > largest->max_bytes) largest = &file;
  }
  return {largest->max_bytes, "the " + std::to_string(largest->max_bytes) + bytes_text + " the " +
                                  std::string(screen_name(screen)) +
                                  " screen's pictures are read into"};
}

}  // namespace pic
