#pragma once
// Ogg pages, as far as packing the voice bank needs them: where a file's
// whole pages end, and how much of a set of files is the same whole pages.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pic {

// The lengths of the whole Ogg pages `file` begins with, in order: it stops
// at the first byte that does not begin a page lying wholly inside the file.
std::vector<std::size_t> ogg_page_lengths(std::span<const uint8_t> file);

// The number of bytes, whole Ogg pages of the first file, that every one of
// `files` begins with alike, leaving every file at least one byte of its own.
// 0 for fewer than two files: one file shares nothing with anything.
std::size_t shared_ogg_head(const std::vector<std::vector<uint8_t>>& files);

}  // namespace pic
