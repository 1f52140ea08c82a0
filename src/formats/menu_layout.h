#pragma once
// The activity menu's entries and where everything on the menu screen stands.
// The program draws and runs the menu from this table; the picture tool
// checks that the menu pictures fit the places given here.

#include <array>
#include <cstddef>
#include <cstdint>

namespace wordpal {

// What choosing an entry does: start one of the four activities (numbered as
// their entries) or leave the program through the door.
enum class MenuAction : int16_t {
  ShowPictureAndWord = 1,
  ChooseWord = 2,
  ChoosePicture = 3,
  AnswerQuestion = 4,
  Leave = 5,
};

struct MenuEntry {
  // Shown at text_row, column kMenuTextColumn; null for the door, which is
  // a picture (exit_picture at kMenuDoorPlace).
  const char* text;
  // What a voice says as the arrow lands on the entry: what the child will
  // do, in a child's words, not the written label.
  const char* spoken;
  int16_t text_row;  // -1 for the door
  int16_t arrow_y;   // the arrow's top line beside the entry
  MenuAction action;
};

// Entries 1 to 5 (menu_choice) are elements 0 to 4. The arrow lines follow
// 24 x entry + 32, except the door's: 163, not 152.
inline constexpr auto menu_entries = std::to_array<MenuEntry>({
    {"Show Picture and Word", "Look and listen", 8, 56, MenuAction::ShowPictureAndWord},
    {"Given Picture, Choose Word", "Find the word", 11, 80, MenuAction::ChooseWord},
    {"Given Word, Choose Picture", "Find the picture", 14, 104, MenuAction::ChoosePicture},
    {"Read Sentence, Answer Question", "Listen and answer", 17, 128, MenuAction::AnswerQuestion},
    {nullptr, "Stop playing", -1, 163, MenuAction::Leave},
});

// Entries are counted in int16_t, as menu_choice is.
constexpr int16_t kMenuEntryCount = static_cast<int16_t>(menu_entries.size());
constexpr int16_t kMenuDoorEntry = kMenuEntryCount;  // the last entry

// The four entry texts, in entry order.
inline constexpr std::array<const char*, kMenuEntryCount - 1> menu_items = [] {
  std::array<const char*, kMenuEntryCount - 1> items{};
  for (std::size_t i = 0; i < items.size(); ++i) items[i] = menu_entries[i].text;
  return items;
}();

struct MenuPlace {
  int16_t x;
  int16_t y;
};

constexpr int16_t kMenuTextColumn = 4;
constexpr int16_t kMenuArrowX = 272;
constexpr MenuPlace kMenuTitlePlace{40, 11};  // title_picture's top-left corner
constexpr MenuPlace kMenuDoorPlace{36, 168};  // exit_picture's top-left corner

// Entry `entry`, counted from 1 as menu_choice counts them.
constexpr const MenuEntry& menu_entry(int16_t entry) { return menu_entries[entry - 1]; }

}  // namespace wordpal
