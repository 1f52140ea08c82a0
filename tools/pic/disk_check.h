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

// The files of `dir` by upper-case name, since DOS names ignore case. Two
// files whose names differ only in case are reported in `problems`.
std::map<std::string, std::filesystem::path> files_by_dos_name(const std::filesystem::path& dir,
                                                               std::vector<std::string>& problems);

// A disk file as the picture it shows (the logo unpacked). Throws PicError.
DecodedPicture load_disk_picture(const DiskFile& file, const std::filesystem::path& path);

struct CheckResult {
  std::vector<std::string> problems;  // "NAME: what is wrong", one each
  std::string summary;                // one line, for when there are none
};

CheckResult check_disk(const std::filesystem::path& dir);

}  // namespace pic
