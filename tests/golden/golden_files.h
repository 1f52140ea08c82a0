#pragma once
// Comparing a run's output files with the checked-in ones, and saying how
// they differ in a way a person can act on.

#include <filesystem>
#include <optional>
#include <string>

namespace wordpal::test {

// Nothing when `fresh` has the same bytes as `golden`; else a description of
// the difference: a unified diff for text files, the first differing bytes of
// a .bin (with the mode-4 pixels they hold), the first differing pixels of a
// .png. A missing golden file is a difference too.
std::optional<std::string> golden_difference(const std::filesystem::path& golden,
                                             const std::filesystem::path& fresh);

}  // namespace wordpal::test
