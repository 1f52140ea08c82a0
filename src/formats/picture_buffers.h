#pragma once
// How much of each picture file the program holds: its fixed buffers, the
// title image's buffer and the logo's read and unpacked limits. A file longer
// than its buffer is cut short when read, so the picture tool refuses one.

namespace wordpal {

constexpr int kArrowPictureBytes = 282;   // "arrow.pic"
constexpr int kExitPictureBytes = 230;    // "salida.pic"
constexpr int kTitlePictureBytes = 1266;  // "title.pic"
constexpr int kWordPictureBytes = 4932;   // a word's three frames
constexpr int kTitleImageBytes = 16006;   // "wordpal": one 320 by 200 frame
constexpr int LOGO_READ_LIMIT = 9500;     // of "logo.dat"
constexpr int kLogoMaxUnpacked = 16006;   // one 320 by 200 frame

// The most any picture the program reads can be.
constexpr int kLargestPictureBytes = kTitleImageBytes;

}  // namespace wordpal
