#pragma once
// The screens' own texts besides the menu's (menu_layout.h) and the words'
// (word_list.h): what a pack in another language writes instead.

namespace wordpal {

// On the last row while the pictures load, 38 characters in columns 1 to 38.
inline constexpr const char* kLoadingText = "Loading files; please wait a moment...";

}  // namespace wordpal
