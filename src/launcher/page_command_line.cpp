/*
 * Unpacks the length-prefixed argument list and hands it to the host option parser as the page's
 * source; damaged bytes or a refused option end as a message in PageOptions.error, never as an
 * exception.
 */
#include "page_command_line.h"

#include <string_view>

namespace wordpal::web {

std::optional<std::vector<std::string>> decode_arguments(std::span<const uint8_t> bytes) {
  std::vector<std::string> args;
  std::size_t at = 0;
  while (at < bytes.size()) {
    // Fewer than four bytes left cannot hold a length, so a trailing fragment makes the whole list
    // damaged; empty input gives an empty list.
    if (bytes.size() - at < 4) return std::nullopt;
    const std::size_t length = bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                               (static_cast<std::size_t>(bytes[at + 3]) << 24);
    at += 4;
    if (bytes.size() - at < length) return std::nullopt;
    args.emplace_back(reinterpret_cast<const char*>(bytes.data() + at), length);
    at += length;
  }
  return args;
}

PageOptions parse_page_command_line(std::span<const uint8_t> bytes) {
  PageOptions result;
  const auto args = decode_arguments(bytes);
  if (!args) {
    result.error = "the page's command line is damaged";
    return result;
  }
  const std::vector<std::string_view> views(args->begin(), args->end());
  try {
    result.options = parse_host_options(views, OptionSource::Page);
  } catch (const OptionError& e) {
    result.error = e.what();
  }
  return result;
}

}  // namespace wordpal::web
