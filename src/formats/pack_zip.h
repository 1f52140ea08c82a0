#pragma once
// A word pack as one file: a zip whose entries are the pack's files. Read
// from bytes and written to bytes; no I/O. Stored and deflated entries are
// read (a zip made by a desktop's "compress" has deflated ones); the tool
// writes stored entries, since PNG and Ogg are compressed already.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pack_files.h"

namespace wordpal {

// What a zip may hold before it is refused unread: enough for the largest
// pack (500 words, each with a picture and four clips), far below what would
// exhaust a small device.
struct ZipLimits {
  std::size_t max_entries = 4096;
  std::size_t max_entry_bytes = 16u << 20;  // one clip or picture
  std::size_t max_total_bytes = 256u << 20;
};

struct ZipReading {
  PackFiles files;
  std::vector<std::string> problems;  // each a sentence; the files are empty unless there are none
};

// The zip's files. A zip made by zipping the pack's folder holds everything
// under one folder's name; that name is taken off. Entries for folders, and
// the litter some systems add (__MACOSX/, .DS_Store, Thumbs.db), are left
// out.
ZipReading read_zip(std::span<const uint8_t> bytes, const ZipLimits& limits = {});

// A zip of stored entries, in the map's order. Every path must be
// safe_pack_path (the caller checks; an unsafe one throws std::invalid_argument).
std::vector<uint8_t> write_zip(const PackFiles& files);

}  // namespace wordpal
