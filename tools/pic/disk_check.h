#pragma once
// Checking a built picture disk: every file present, within its buffer, with
// frames of one size that fit every place the program draws them.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "disk_layout.h"
#include "picture_file.h"

namespace pic {

// A file of the folder under the DOS name it answers to, and why the program
// would not read it (empty when it would).
struct FolderEntry {
  std::filesystem::path path;
  std::string refusal;
};

// The files of `dir` by DOS name, since DOS names ignore case. The program
// sees only regular files, never through a link, whose name already is an
// 8.3 name; other entries that would answer to a DOS name are kept with the
// reason it does not see them. Two files the program sees whose names differ
// only in case are reported in `problems`, and so is a temporary file of a
// write of a disk file (".ARROW.PIC.a1B2c3"): left by an interrupted write,
// or being written now (then the files checked are not yet the last ones).
std::map<std::string, FolderEntry> files_by_dos_name(const std::filesystem::path& dir,
                                                     std::vector<std::string>& problems);

// A disk file as the picture it shows (the logo unpacked), read no further
// than its buffer. Throws PicError, naming the file by its DOS name.
DecodedPicture load_disk_picture(const DiskFile& file, const FolderEntry& entry);

struct CheckResult {
  std::vector<std::string> problems;  // "NAME: what is wrong", one each
  std::string summary;                // one line, for when there are none
};

CheckResult check_disk(const std::filesystem::path& dir);

}  // namespace pic
