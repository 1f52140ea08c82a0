#pragma once
// What a desktop run remembers for the next one: whether the voice is on,
// and the word pack it was given with --pack.
// Kept in $XDG_CONFIG_HOME/wordpal/settings (~/.config/wordpal/settings when
// XDG_CONFIG_HOME is unset or not an absolute path), a text file of NAME=VALUE
// lines:
//   # WordPal's settings, written by the program
//   voice=on
//   pack=farm
// A missing file is the defaults, silently; one that cannot be read or makes
// no sense is the defaults too, and said in one line. Only the window's runs
// read or write it: a scripted run is the same on every machine.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace wordpal {

struct UserSettings {
  bool voice = false;
  std::string pack;  // as --pack named it; empty for the built-in words
};

// The settings file for these environment values (either may be null), or
// nothing when neither gives an absolute folder.
std::optional<std::filesystem::path> user_settings_path(const char* xdg_config_home,
                                                        const char* home);

// The settings a file's text holds. Unknown names are passed over (a newer
// WordPal may write more); a line that is not NAME=VALUE, or a value the name
// cannot take, gives the defaults and `problem` says which line.
UserSettings parse_user_settings(std::string_view text, std::string& problem);
// The file's text for `settings`.
std::string user_settings_text(const UserSettings& settings);

// Reads `path`: the defaults when it is missing; when it cannot be read or is
// garbled, the defaults (the voice off) and one line in `problem` naming the
// file.
UserSettings read_user_settings(const std::filesystem::path& path, std::string& problem);
// Writes `path` whole under a temporary name beside it and renames it into
// place, making its folder first; false with `problem` naming the file when
// it cannot.
bool write_user_settings(const std::filesystem::path& path, const UserSettings& settings,
                         std::string& problem);

}  // namespace wordpal
