#pragma once
// DOS file names: what a name asked for, or a host file's own name, is under
// DOS's 8.3 rule.

#include <optional>
#include <string>
#include <string_view>

namespace wordpal {

// The DOS name `name` stands for: upper case (ASCII letters only), at most 8
// characters before an optional dot and 3 after it, further characters
// dropped. Nothing for a name DOS refuses: empty, starting with a dot, with a
// path, control or wildcard character, a blank, or a second dot.
std::optional<std::string> dos_file_name(std::string_view name);

// Whether a host file whose own name is `own_name` is the DOS file
// `dos_name`: only when its name already is that DOS name, so the host file
// "flashlight" is not the DOS file FLASHLIG.
bool names_dos_file(std::string_view own_name, std::string_view dos_name);

}  // namespace wordpal
