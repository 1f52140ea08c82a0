#pragma once
// Screens and video memory as files, for scripted runs.

#include <filesystem>
#include <span>

#include "rgb.h"

namespace wordpal {

// The screen as an 8-bit RGB PNG, one pixel per screen pixel. False when the
// file could not be written.
bool write_png(const pc::Screen& screen, const std::filesystem::path& path);

// The bytes as they are. False when the file could not be written.
bool write_bytes(std::span<const uint8_t> bytes, const std::filesystem::path& path);

}  // namespace wordpal
