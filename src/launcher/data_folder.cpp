/*
 * Chooses drive C: for a run: the --data folder, else the picture folder beside or installed with
 * the executable, else a memory disk of the embedded files. find_picture_folder walks the places
 * in content_source's order, sorts each folder with look_at against the list of picture-disk
 * names, and turns the first that has pictures, cannot be read or is no folder into a
 * PictureFolderSearch. starting_drive prints that search's problem line and builds the drive;
 * drives_and_model adds A: and B:.
 */
#include "data_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <span>
#include <system_error>
#include <vector>

#include "content_source.h"
#include "dos_names.h"
#include "embedded_files.h"
#include "vocabulary.h"

namespace wordpal {
namespace {

// A picture that is there but cannot be read gets its line on standard
// error: the program itself goes on as for a missing one, silently.
std::shared_ptr<pc::Disk> folder_drive(const std::filesystem::path& dir) {
  return pc::directory_disk(
      dir, [](const std::string& line) { std::fprintf(stderr, "wordpal: %s\n", line.c_str()); });
}

std::shared_ptr<pc::Disk> optional_drive(const std::optional<std::filesystem::path>& dir) {
  return dir ? folder_drive(*dir) : nullptr;
}

// Every file of the picture disk, under its DOS name.
const std::vector<std::string>& picture_disk_names() {
  // Built on first use and then shared: the five fixed files, then one per built-in word, its
  // picture converted to a DOS name when dos_file_name gives one, else kept as written.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all = {"LOGO.DAT", "ARROW.PIC", "SALIDA.PIC", "TITLE.PIC", "WORDPAL"};
    for (const VocabularyWord& word : built_in_vocabulary().words)
      all.push_back(dos_file_name(word.picture).value_or(word.picture));
    return all;
  }();
  return names;
}

enum class FolderState { Absent, NotAFolder, Unreadable, NoPictures, Pictures };

struct FolderLook {
  explicit FolderLook(FolderState s, int e = 0) : state(s), error(e) {}
  FolderState state;
  int error;                         // Unreadable: why
  std::vector<std::string> missing;  // Pictures: the disk's files not there
};

// A path that is not there (ENOENT, or ENOTDIR when a part of it is a file) is Absent, so the
// search moves on; any other stat failure stops it as Unreadable with that errno.
FolderLook look_at(const std::filesystem::path& dir) {
  struct stat st {};
  if (stat(dir.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return FolderLook(FolderState::Absent);
    return FolderLook(FolderState::Unreadable, errno);
  }
  if (!S_ISDIR(st.st_mode)) return FolderLook(FolderState::NotAFolder);
  // Listed, and its files opened: both are needed.
  if (access(dir.c_str(), R_OK | X_OK) != 0) return FolderLook(FolderState::Unreadable, errno);
  DIR* folder = opendir(dir.c_str());
  if (folder == nullptr) return FolderLook(FolderState::Unreadable, errno);
  const std::vector<std::string>& disk = picture_disk_names();
  std::set<std::string> present;
  // An entry counts only when names_dos_file accepts its name for the DOS name and that name is
  // one of the disk's files; the set keeps each DOS name once even when several entries map to it.
  while (const dirent* entry = readdir(folder)) {
    const auto name = dos_file_name(entry->d_name);
    if (name && names_dos_file(entry->d_name, *name) &&
        std::find(disk.begin(), disk.end(), *name) != disk.end()) {
      present.insert(*name);
    }
  }
  closedir(folder);
  // A folder holding none of the disk's files is passed over like a missing one, so an empty
  // build-tree `data` does not end the search.
  if (present.empty()) return FolderLook(FolderState::NoPictures);
  FolderLook look(FolderState::Pictures);
  // Missing names keep picture_disk_names' order, so the fixed files come first in the message.
  for (const std::string& name : disk) {
    if (!present.count(name)) look.missing.push_back(name);
  }
  return look;
}

// "ARROW.PIC is missing", "3 of its 55 files are missing: A, B, C", at
// most five named.
std::string missing_text(const std::vector<std::string>& missing) {
  // Called only with at least one name. Seven missing of 55 gives "7 of its 55 files are missing:
  // A, B, C, D, E, ...".
  if (missing.size() == 1) return missing.front() + " is missing";
  constexpr std::size_t kNamed = 5;
  std::string text = std::to_string(missing.size()) + " of its " +
                     std::to_string(picture_disk_names().size()) + " files are missing: ";
  for (std::size_t i = 0; i < missing.size() && i < kNamed; ++i)
    text += (i ? ", " : "") + missing[i];
  if (missing.size() > kNamed) text += ", ...";
  return text;
}

std::string state_text(const FolderLook& look) {
  switch (look.state) {
    case FolderState::Absent: return std::strerror(ENOENT);
    case FolderState::NotAFolder: return "not a folder";
    case FolderState::Unreadable: return std::strerror(look.error);
    case FolderState::NoPictures: return "none of the picture files is there";
    case FolderState::Pictures: return missing_text(look.missing);
  }
  return "";
}

}  // namespace

std::optional<std::filesystem::path> executable_dir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // A failure, or an empty link (no /proc/self/exe to read), gives nothing and the embedded files
  // are used.
  if (ec || exe.empty()) return std::nullopt;
  return exe.parent_path();
}

PictureFolderSearch find_picture_folder(const std::filesystem::path& exe_dir, bool has_built_in) {
  const std::string fallback =
      has_built_in ? "; using the pictures built into the program" : "; running without pictures";
  // content_path gives a path for both places the loop asks about, so the dereference holds;
  // lexically_normal turns /usr/bin/../share/wordpal/data into /usr/share/wordpal/data for the
  // message.
  const auto folder_at = [&](ContentPlace place) {
    return content_path(Content::Pictures, place, exe_dir)->lexically_normal();
  };
  for (const ContentPlace place : places_with_the_program()) {
    const std::filesystem::path dir = folder_at(place);
    const FolderLook look = look_at(dir);
    switch (look.state) {
      case FolderState::Absent:
      // Only a folder with pictures, or one that cannot be used, ends the search; these two move
      // on to the next place.
      case FolderState::NoPictures: continue;
      case FolderState::Pictures:
        // A partial folder is still read; its problem names only what is missing, with no fallback
        // ending, since nothing falls back.
        return {dir, look.missing.empty()
                         ? ""
                         : "picture folder " + dir.string() + ": " + state_text(look)};
      case FolderState::NotAFolder:
      case FolderState::Unreadable:
        // A place that cannot be read is not passed over for a later one: no folder is given, and
        // the line says what is used instead.
        return {std::nullopt,
                "picture folder " + dir.string() + ": " + state_text(look) + fallback};
    }
  }
  // Installed as `make install` and the package lay it out: bin/wordpal
  // beside share/wordpal/data, which it expects to find.
  const bool is_installed = exe_dir.filename() == "bin";
  // Example: a copy in /home/u/wordpal with pictures built in gets no folder and no line; /usr/bin
  // without them names /usr/share/wordpal/data.
  if (has_built_in && !is_installed) return {};
  const std::filesystem::path expected =
      folder_at(is_installed ? ContentPlace::Installed : ContentPlace::Beside);
  // The expected folder is looked at again to name its state: the ENOENT text when absent, "none
  // of the picture files is there" when empty.
  return {std::nullopt,
          "picture folder " + expected.string() + ": " + state_text(look_at(expected)) + fallback};
}

std::optional<std::filesystem::path> installed_data_dir(const std::filesystem::path& exe_dir) {
  // has_built_in changes only the problem line, which is dropped here, so the folder is the same
  // either way.
  return find_picture_folder(exe_dir, true).dir;
}

std::shared_ptr<pc::Disk> starting_drive(const HostOptions& options) {
  // --data is used as given, with no search and no line.
  if (options.data) return folder_drive(*options.data);
  const std::span<const EmbeddedFile> built_in = embedded_files();
  // Without an executable folder, or when the search gives none, the embedded files make the
  // drive, from an empty list in a build that has none.
  if (const auto exe_dir = executable_dir()) {
    const PictureFolderSearch found = find_picture_folder(*exe_dir, !built_in.empty());
    if (!found.problem.empty()) std::fprintf(stderr, "wordpal: %s\n", found.problem.c_str());
    if (found.dir) return folder_drive(*found.dir);
  }
  std::vector<pc::MemoryFile> files;
  for (const EmbeddedFile& file : built_in) {
    files.push_back({file.name, std::span<const uint8_t>(file.data, file.size)});
  }
  return pc::memory_disk(std::move(files));
}

pc::PcSettings drives_and_model(const HostOptions& options) {
  // The model byte passes through; A: and B: are null when their option was not given.
  return pc::PcSettings{options.model_byte, starting_drive(options),
                        optional_drive(options.drive_a), optional_drive(options.drive_b)};
}

}  // namespace wordpal
