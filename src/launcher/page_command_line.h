#pragma once
// The command line the page builds from its URL (?machine=, ?clock=, ?scan=),
// as it crosses into the program: each argument as four bytes of length
// (little-endian) and then its bytes, so that any byte in a value, a NUL
// too, reaches the launcher's own option parser and is refused there with the
// same message as any other bad value.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host_options.h"

namespace wordpal::web {

// The arguments, or nothing when the bytes are not such a list.
std::optional<std::vector<std::string>> decode_arguments(std::span<const uint8_t> bytes);

// The page's options, or the parser's message for the page's start screen.
struct PageOptions {
  HostOptions options;
  std::string error;  // empty when the command line is good
};
PageOptions parse_page_command_line(std::span<const uint8_t> bytes);

}  // namespace wordpal::web
