#pragma once
// The screens' own texts besides the menu's (menu_layout.h) and the words'
// (a pack's rows): what a pack in another language writes instead.

namespace wordpal {

// On the last row while the pictures load, 38 characters in columns 1 to 38.
inline constexpr const char* kLoadingText = "Loading files; please wait a moment...";

// What the voice says as the child leaves by the door, and after a wrong
// answer's buzz, before the question again.
inline constexpr const char* kGoodbyeSaid = "Goodbye";
inline constexpr const char* kTryAgainSaid = "Try again";

}  // namespace wordpal
