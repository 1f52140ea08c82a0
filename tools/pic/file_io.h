#pragma once
// Whole-file reads and writes with messages that name the file.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace pic {

std::vector<uint8_t> read_bytes(const std::filesystem::path& path);
void write_bytes(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace pic
