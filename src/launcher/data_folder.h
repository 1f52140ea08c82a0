#pragma once
// Where the pictures come from: --data, else the picture folder that came
// with the executable, else the pictures built into it (the places and their
// order are content_source.h's, the voice's too).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "disk.h"
#include "host_options.h"
#include "pc.h"

namespace wordpal {

// The folder holding the running executable (through /proc/self/exe), or
// nothing when it cannot be told.
std::optional<std::filesystem::path> executable_dir();

// What the search for an executable's picture folder found.
struct PictureFolderSearch {
  std::optional<std::filesystem::path> dir;  // the folder to read, when one can be
  // What is wrong, for one line on standard error ("picture folder DIR:
  // ..."); empty when nothing is.
  std::string problem;
};

// The picture folder that belongs to an executable in `exe_dir`:
// `exe_dir/data`, else `exe_dir/../share/wordpal/data`, each only when it
// holds at least one file of the picture disk (in a build tree `data` exists
// before any picture is built into it). A folder there that cannot be read,
// or is no folder, ends the search with its problem. A folder with some of
// the disk's files is used, and the missing ones named.
//
// When none is found, the folder the executable expects is named, with what
// is wrong with it, unless `has_built_in` and the executable is not
// installed (its folder not named `bin`): a lone copy with pictures built in
// needs no folder. `has_built_in` also chooses how the line ends: the
// program then uses those pictures, else it runs without any.
PictureFolderSearch find_picture_folder(const std::filesystem::path& exe_dir, bool has_built_in);

// find_picture_folder's folder alone.
std::optional<std::filesystem::path> installed_data_dir(const std::filesystem::path& exe_dir);

// The starting drive C: as the options choose it. A problem with the
// executable's picture folder is told on standard error.
std::shared_ptr<pc::Disk> starting_drive(const HostOptions& options);

// Drives A: and B: from --drive-a and --drive-b; none when not given.
pc::PcSettings drives_and_model(const HostOptions& options);

}  // namespace wordpal
