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

// The files in groups that begin with the same first Ogg page (for Vorbis,
// the identification header: one encoder setting and serial number), as
// indices into `files`, each group in the files' order, the groups in the
// order of their first file. Files that do not begin with a page are a group
// of their own.
std::vector<std::vector<std::size_t>> group_by_first_ogg_page(
    const std::vector<std::vector<uint8_t>>& files);

// The number of bytes, whole Ogg pages of the first file, that every one of
// `files` begins with alike, leaving every file at least one byte of its own.
// 0 for fewer than two files: one file shares nothing with anything.
std::size_t shared_ogg_head(const std::vector<std::vector<uint8_t>>& files);

}  // namespace pic
