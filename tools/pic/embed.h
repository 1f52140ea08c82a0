#pragma once
// The C++ source that puts the built picture disk inside the program: one
// byte array per file and embedded_files() listing them by DOS name.

#include <filesystem>
#include <string>
#include <vector>

namespace pic {

// Each file is embedded under its file name in upper case.
std::string embedded_files_source(const std::vector<std::filesystem::path>& files);

}  // namespace pic
