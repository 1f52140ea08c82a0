#pragma once
// The picture disk: every file the program reads, under its DOS name, with
// the buffer it is read into, the screen it is shown on and the room it has
// at every place it is drawn.

#include <string>
#include <string_view>
#include <vector>

#include "screens.h"

namespace pic {

enum class FileKind {
  Picture,    // read unchanged into a fixed buffer
  PackedLogo  // run-length packed, unpacked at start-up
};

// The largest frame that fits a place the file is drawn at.
struct Room {
  int max_width;
  int max_height;
  std::string where;
};

struct DiskFile {
  std::string dos_name;  // upper case, as listed on the disk
  std::string label;     // what it shows, for the contact sheet
  Screen screen;
  FileKind kind;
  int max_bytes;      // the buffer (or read limit) it must fit in
  int exact_frames;   // 0: any number of frames of one size
  bool fills_buffer;  // must be exactly max_bytes long
  std::vector<Room> rooms;
};

// The built-in words (data/packs/en) in word-number order, as their pictures are named.
const std::vector<std::string_view>& disk_words();

// A word's file name under DOS: upper case, at most 8 characters.
std::string dos_name(std::string_view word);

// Every file: the title image, the logo, the menu pictures, then the words.
const std::vector<DiskFile>& disk_files();

// The buffer a picture of `screen` is read into, for a file to be written as
// `file_name`: that file's own buffer when the name is one of the disk's
// pictures on that screen, else the largest buffer of the screen's pictures
// (the logo's: its unpacked block).
struct PictureBuffer {
  int bytes;
  std::string what;  // "ARROW.PIC's 282-byte buffer", for messages
};
PictureBuffer picture_buffer(Screen screen, std::string_view file_name);

}  // namespace pic
