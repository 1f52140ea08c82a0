#pragma once
// What a folder holds, for tests that check which files a run or a command
// wrote (and that it wrote nothing else).

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace wordpal::test {

// The names of the entries directly in `dir`, sorted.
inline std::vector<std::string> names_in(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace wordpal::test
