#pragma once
// Where the program's content comes from, its pictures and its voice alike:
// one order of places, looked in from the first. The user's own (--data for
// the pictures) comes first; then what came with the executable, beside it
// (a build tree, a copied folder) or installed with it (bin/ beside
// share/wordpal/); last what is built into it. A parent's recordings
// (--voice-dir) are no source of their own: they go over whichever voice
// was found.

#include <filesystem>
#include <functional>
#include <optional>
#include <span>

namespace wordpal {

// The word packs are a folder of packs at each place, looked in by name
// (--pack NAME); the pictures and the voice are one each.
enum class Content { Pictures, Voice, Packs };

// The places, in the order they are looked in. Content given whole on the
// command line (a word pack) would take its place after the user's own and
// before what came with the executable.
enum class ContentPlace { User, Beside, Installed, BuiltIn };

// The places on disk that came with the executable, in that order.
std::span<const ContentPlace> places_with_the_program();

// Where `content` is at `place` for an executable in `exe_dir`: the picture
// folder `data`, the voice `voice.pack`, the packs' folder `packs`, beside it or in
// `../share/wordpal`. Nothing for the user's (named on the command line) and
// the built-in.
std::optional<std::filesystem::path> content_path(Content content, ContentPlace place,
                                                  const std::filesystem::path& exe_dir);

// Where one content was found: its place and, on disk, its path.
struct ContentSource {
  ContentPlace place = ContentPlace::BuiltIn;
  std::optional<std::filesystem::path> path;
  bool operator==(const ContentSource&) const = default;
};

// The first place that has `content`: `user` when given, else the first of
// places_with_the_program() whose path `is_there`, else the built-in. The
// disk is looked at only through `is_there`.
ContentSource find_content(Content content, const std::optional<std::filesystem::path>& user,
                           const std::filesystem::path& exe_dir,
                           const std::function<bool(const std::filesystem::path&)>& is_there);

}  // namespace wordpal
