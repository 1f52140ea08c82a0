#include "dos_names.h"

#include <algorithm>

namespace wordpal {
namespace {

// Characters DOS refuses in a file name (besides the path characters and
// control codes, handled apart): wildcards, the blank, and the separators of
// its command line.
constexpr std::string_view kRefused = " \"*+,;<=>?[]|";

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upper(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](char c) { return upper(c); });
  return out;
}

}  // namespace

std::optional<std::string> dos_file_name(std::string_view name) {
  if (name.empty() || name.front() == '.') return std::nullopt;
  if (name.find("..") != std::string_view::npos) return std::nullopt;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == ':') return std::nullopt;
    if (kRefused.find(c) != std::string_view::npos) return std::nullopt;
  }
  const std::size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension =
      dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  // A second dot has no place in an 8.3 name.
  if (extension.find('.') != std::string_view::npos) return std::nullopt;
  std::string out = upper(base.substr(0, 8));
  if (!extension.empty()) {
    out.push_back('.');
    out += upper(extension.substr(0, 3));
  }
  return out;
}

bool names_dos_file(std::string_view own_name, std::string_view dos_name) {
  const auto canonical = dos_file_name(own_name);
  return canonical && *canonical == upper(own_name) && *canonical == dos_name;
}

}  // namespace wordpal
