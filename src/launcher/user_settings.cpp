/*
 * Finds, reads, parses and writes the user's settings file of NAME=VALUE lines, which holds the
 * voice and the pack. Reading never throws: a missing file gives the defaults silently, and any
 * other problem gives the defaults with a message naming the file. Writing goes through a
 * temporary file in the same folder that is renamed over the old one only when complete, so the
 * file is seen either old or new, whole.
 */
#include "user_settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace wordpal {
namespace {

// Larger than any settings file WordPal writes by far; a bigger one is not ours.
constexpr std::uintmax_t kLargestSettingsBytes = 64 * 1024;

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // A trailing '\r' is cut as well, so a file with CRLF line ends parses the same.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

}  // namespace

std::optional<std::filesystem::path> user_settings_path(const char* xdg_config_home,
                                                        const char* home) {
  // A relative XDG_CONFIG_HOME is to be ignored, as the base directory rules say.
  if (xdg_config_home != nullptr && xdg_config_home[0] == '/') {
    return std::filesystem::path(xdg_config_home) / "wordpal" / "settings";
  }
  if (home != nullptr && home[0] == '/') {
    return std::filesystem::path(home) / ".config" / "wordpal" / "settings";
  }
  return std::nullopt;
}

UserSettings parse_user_settings(std::string_view text, std::string& problem) {
  UserSettings settings;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    // A last line without a newline is still read.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    const std::string where = "line " + std::to_string(number);
    // A line without '=' or with an empty name stops the whole parse and returns default settings,
    // dropping what earlier lines set.
    if (equals == std::string_view::npos || trimmed(line.substr(0, equals)).empty()) {
      problem = where + " is not NAME=VALUE";
      return {};
    }
    const std::string_view name = trimmed(line.substr(0, equals));
    const std::string_view value = trimmed(line.substr(equals + 1));
    // Unknown names are ignored, and a later line for the same name overrides an earlier one.
    if (name == "voice") {
      if (value != "on" && value != "off") {
        problem = where + ": voice is on or off, not '" + std::string(value) + "'";
        return {};
      }
      settings.voice = value == "on";
    } else if (name == "pack") {
      settings.pack = std::string(value);
    }
  }
  return settings;
}

std::string user_settings_text(const UserSettings& settings) {
  std::string text = std::string("# WordPal's settings, written by the program\nvoice=") +
                     (settings.voice ? "on" : "off") + "\n";
  // An empty pack writes no line, so reading the file back gives an empty pack again.
  if (!settings.pack.empty()) text += "pack=" + settings.pack + "\n";
  return text;
}

UserSettings read_user_settings(const std::filesystem::path& path, std::string& problem) {
  problem.clear();
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // A missing file is no problem: defaults and no message.
  if (status.type() == std::filesystem::file_type::not_found) return {};
  std::string why;
  if (ec) {
    why = ec.message();
  } else if (!std::filesystem::is_regular_file(status)) {
    why = "not a plain file";
  } else if (std::filesystem::file_size(path, ec) > kLargestSettingsBytes || ec) {
    why = ec ? ec.message() : "far too large for a settings file";
  }
  std::string text;
  if (why.empty()) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in) {
      why = "cannot be read";
    } else {
      text = bytes.str();
    }
  }
  UserSettings settings;
  // Parsing runs only when the file was read, and its problem, if any, lands in `why`.
  if (why.empty()) settings = parse_user_settings(text, why);
  if (!why.empty()) problem = path.string() + ": " + why + "; the voice starts off";
  return settings;
}

bool write_user_settings(const std::filesystem::path& path, const UserSettings& settings,
                         std::string& problem) {
  problem.clear();
  std::error_code ec;
  // The parent folder is made first, since the temporary file is created in it.
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    problem = path.parent_path().string() + ": " + ec.message() + "; the voice is not remembered";
    return false;
  }
  // The temporary name is hidden and sits beside the target; mkstemp replaces the XXXXXX and
  // creates the file exclusively.
  std::string temporary = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX"));
  const int fd = ::mkstemp(temporary.data());
  int error = fd < 0 ? errno : 0;
  if (fd >= 0) {
    const std::string text = user_settings_text(settings);
    std::size_t done = 0;
    // Short writes are continued and EINTR is retried until the text is written or a real error
    // occurs.
    while (error == 0 && done < text.size()) {
      const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
      } else if (n < 0 && errno != EINTR) {
        error = errno;
      }
    }
    // A failure on close counts only when nothing failed before it, so the first error is the one
    // reported.
    if (::close(fd) != 0 && error == 0) error = errno;
    // The rename happens only after a complete write, replacing any existing settings file in one
    // step.
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    // On any failure the temporary file is removed, so nothing of it stays.
    if (error != 0) ::unlink(temporary.c_str());
  }
  if (error != 0) {
    problem = path.string() + ": " + std::strerror(error) + "; the voice is not remembered";
    return false;
  }
  return true;
}

}  // namespace wordpal
