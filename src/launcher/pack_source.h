#pragma once
// A word pack chosen with --pack: found by name, folder or file, read whole
// by the one reader, and made into what a run needs: the words, a drive with
// their pictures over the program's own disk, and the pack's voice.
//
//   const PackPlaces places = pack_places(executable_dir(), getenv(...), ...);
//   const auto path = find_pack("farm", places);          // NAME | DIR | FILE
//   PackLoad load = load_pack(*path);                     // problems, or a pack
//   run.vocabulary = load.content->vocabulary;
//   run.drive_c = pack_drive(load.content->pictures, run.drive_c);

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "disk.h"
#include "vocabulary.h"
#include "voice_bank.h"
#include "word_pack.h"

namespace wordpal {

// Where packs are installed, in the order they are looked in for a NAME
// (each holds NAME/ or NAME.wordpack): the user's, then those that came with
// the program (beside it, as in a build tree, then installed).
struct PackPlaces {
  std::vector<std::filesystem::path> folders;
};

// The user's ($XDG_DATA_HOME/wordpal/packs, else ~/.local/share/wordpal/packs)
// then `packs` beside the executable and share/wordpal/packs beside its bin/.
PackPlaces pack_places(const std::optional<std::filesystem::path>& exe_dir,
                       const char* xdg_data_home, const char* home);

// The built-in English words: `--pack en` needs no files.
inline constexpr const char* kBuiltInPackId = "en";

// What --pack names: a folder or file when `choice` is one (or has a slash),
// else a NAME looked up in `places`; nothing when none is found (the built-in
// NAME "en" included: the caller keeps the built-in words for it).
std::optional<std::filesystem::path> find_pack(const std::string& choice, const PackPlaces& places);

// What a pack gives a run.
struct PackContent {
  WordPack pack;
  Vocabulary vocabulary;
  // The word pictures in the program's picture format, by their DOS names.
  std::map<std::string, std::vector<uint8_t>> pictures;
};

struct PackLoad {
  std::optional<PackContent> content;  // only when there are no problems
  std::vector<std::string> problems;   // one line each, the pack's path first
};

// Reads a pack folder or .wordpack whole. An English pack whose id is "en"
// keeps the built-in pictures' names (the words); any other pack's pictures
// are named by word number, so no two can meet after DOS's 8-character cut.
PackLoad load_pack(const std::filesystem::path& path);

// The pictures of word pack `pictures` over `below` (the program's own disk,
// for its logo, menu and title pictures).
std::shared_ptr<pc::Disk> pack_drive(const std::map<std::string, std::vector<uint8_t>>& pictures,
                                     std::shared_ptr<pc::Disk> below);

// The voice for a pack that is not the built-in English one: its own clips,
// each by its name; a clip it lacks says nothing.
std::shared_ptr<const host_common::VoiceBank> pack_voice(const WordPack& pack);

// One line per pack that can be chosen, for --list-packs: id, name,
// language, words and where it is (the built-in one first).
std::vector<std::string> pack_listing(const PackPlaces& places);

}  // namespace wordpal
