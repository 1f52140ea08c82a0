/*
 * Reads a word pack's zip from bytes into named files, and writes pack files back out as a zip.
 * read_zip finds the end record and walks the central directory one entry at a time. For each
 * entry it checks the name, the sizes and the local header, unpacks stored or deflated data and
 * verifies the CRC-32. It then takes off a folder name shared by every file. The first problem
 * stops the reading and leaves no files. write_zip appends local headers and data in map order
 * while building the directory beside them, then adds the directory and the end record;
 * safe_pack_path is the path rule both use.
 */
#include "pack_zip.h"

#include <zlib.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "inflate_exactly.h"

namespace wordpal {
namespace {

constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr std::size_t kLocalSize = 30;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kEndSize = 22;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
constexpr uint16_t kUtf8Name = 1u << 11;

// Little-endian reads with no bounds check: each caller first makes sure `at` plus the width lies
// inside `b`.
uint16_t le16(std::span<const uint8_t> b, std::size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
uint32_t le32(std::span<const uint8_t> b, std::size_t at) {
  return uint32_t{b[at]} | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) |
         (uint32_t{b[at + 3]} << 24);
}

// Folds only ASCII capitals, so bytes of 0x80 and up stay as they are; used to catch names such as
// "Cat.png" and "cat.png" that some file systems would treat as one.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Files some systems add to every zip they make, never part of a pack.
bool litter(std::string_view path) {
  // Matched only at the start of the zip's own path, before any common folder is taken off.
  if (path.starts_with("__MACOSX/")) return true;
  const std::size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return last == ".DS_Store" || last == "Thumbs.db" || last == "desktop.ini";
}

// Writes the low 16 bits, low byte first; takes uint32_t so that callers can pass sizes and counts
// without casts.
void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

}  // namespace

// Splits on '/' and refuses any empty, "." or ".." part, so "/a", "a//b" and "a/../b" all fail
// while "a/b.png" passes; backslashes and colons are refused too.
bool safe_pack_path(std::string_view path) {
  if (path.empty() || path.size() > 255) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part = path.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return std::none_of(path.begin(), path.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F || c == '\\' || c == ':';
  });
}

ZipReading read_zip(std::span<const uint8_t> bytes, const ZipLimits& limits) {
  ZipReading result;
  // Every refusal goes through here, so `files` is empty whenever `problems` is not, and the
  // reading stops at the first problem.
  const auto fail = [&](std::string problem) {
    result.files.clear();
    result.problems.push_back(std::move(problem));
    return result;
  };
  if (bytes.size() < kEndSize) return fail("it is not a zip file (too short)");
  // The end record is the last 22 bytes, or further in by a comment of up to 64 KB.
  std::size_t end = bytes.size() - kEndSize;
  // Searches back at most 0xFFFF bytes, the longest comment the end record can announce: in a
  // 70000-byte file the search starts at 69978 and stops at 4443.
  const std::size_t lowest = end > 0xFFFF ? end - 0xFFFF : 0;
  while (le32(bytes, end) != kEndSignature) {
    if (end == lowest) return fail("it is not a zip file (no end record)");
    --end;
  }
  const uint16_t count = le16(bytes, end + 10);
  const uint32_t directory_size = le32(bytes, end + 12);
  const uint32_t directory_at = le32(bytes, end + 16);
  // Disk numbers must be 0 and this disk's entry count must equal the total.
  if (le16(bytes, end + 4) != 0 || le16(bytes, end + 6) != 0 || le16(bytes, end + 8) != count)
    return fail("it is a zip split over several files: make it one file");
  // These all-ones values are the markers that send a reader to zip64 records.
  if (count == 0xFFFF || directory_at == 0xFFFFFFFF)
    return fail(
        "it is a zip64 file, which WordPal does not read: make it with wordpal-pic pack-zip");
  if (count > limits.max_entries)
    return fail("it holds " + std::to_string(count) + " files, more than a pack may (" +
                std::to_string(limits.max_entries) + ")");
  // Compared against the end record's offset, so that later reads inside the directory can never
  // run past the bytes.
  if (directory_at > end || directory_size > end - directory_at)
    return fail("it is damaged (its directory lies outside the file)");

  std::set<std::string> seen_folded;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> entries;
  std::size_t total = 0;
  std::size_t at = directory_at;
  const std::size_t directory_end = std::size_t{directory_at} + directory_size;
  for (uint16_t i = 0; i < count; ++i) {
    if (directory_end - at < kCentralSize || le32(bytes, at) != kCentralSignature)
      return fail("it is damaged (its directory is cut short)");
    const uint16_t flags = le16(bytes, at + 8);
    const uint16_t method = le16(bytes, at + 10);
    const uint32_t crc = le32(bytes, at + 16);
    const uint32_t packed_size = le32(bytes, at + 20);
    const uint32_t size = le32(bytes, at + 24);
    const uint16_t name_length = le16(bytes, at + 28);
    // Name, extra field and comment lengths, which together give the distance to the next
    // directory entry.
    const std::size_t skip = std::size_t{name_length} + le16(bytes, at + 30) + le16(bytes, at + 32);
    const uint32_t local_at = le32(bytes, at + 42);
    if (directory_end - at - kCentralSize < skip)
      return fail("it is damaged (its directory is cut short)");
    const std::string name(reinterpret_cast<const char*>(&bytes[at + kCentralSize]), name_length);
    at += kCentralSize + skip;

    // A folder entry ends in '/', which would make an empty last part, so "pics/" is checked as
    // "pics".
    if (!safe_pack_path(name.ends_with('/') ? name.substr(0, name.size() - 1) : name))
      return fail("it holds a file named \"" + name +
                  "\", which could land outside the pack's folder: make the zip again from the "
                  "pack's folder");
    if (!seen_folded.insert(lower(name)).second)
      return fail("it holds \"" + name + "\" twice (names differing only in capitals count as " +
                  "the same): keep one");
    if (flags & 1u) return fail("\"" + name + "\" is encrypted: make the zip without a password");
    if (method != kStored && method != kDeflated)
      return fail("\"" + name +
                  "\" is compressed in a way WordPal does not read: make the zip "
                  "with wordpal-pic pack-zip");
    if (size > limits.max_entry_bytes)
      return fail("\"" + name + "\" would unpack to " + std::to_string(size) +
                  " bytes, more than a pack's file may (" + std::to_string(limits.max_entry_bytes) +
                  ")");
    // The sizes counted here are the ones the directory declares, so an oversized zip is refused
    // before anything is inflated.
    total += size;
    if (total > limits.max_total_bytes)
      return fail("it would unpack to more than " + std::to_string(limits.max_total_bytes) +
                  " bytes, more than a pack may");
    if (name.ends_with('/')) {
      if (size != 0) return fail("it is damaged (the folder \"" + name + "\" holds bytes)");
      // Folder entries are only checked, never kept.
      continue;
    }
    // The local header must lie wholly before the directory, and its name must repeat the
    // directory's name byte for byte.
    if (local_at > directory_at || directory_at - local_at < kLocalSize ||
        le32(bytes, local_at) != kLocalSignature)
      return fail("it is damaged (\"" + name + "\" is not where its directory says)");
    const uint16_t local_name_length = le16(bytes, local_at + 26);
    const std::size_t data_at =
        std::size_t{local_at} + kLocalSize + local_name_length + le16(bytes, local_at + 28);
    if (data_at > directory_at || packed_size > directory_at - data_at ||
        local_name_length != name_length ||
        !std::equal(name.begin(), name.end(), bytes.begin() + local_at + kLocalSize))
      return fail("it is damaged (\"" + name + "\" is not where its directory says)");
    const auto packed = bytes.subspan(data_at, packed_size);
    std::vector<uint8_t> data;
    if (method == kStored) {
      if (packed_size != size) return fail("it is damaged (\"" + name + "\" has two sizes)");
      data.assign(packed.begin(), packed.end());
    } else if (auto unpacked = inflate_exactly(packed, size, DeflateWrapping::Raw)) {
      data = std::move(*unpacked);
    } else {
      return fail("it is damaged (\"" + name + "\" does not unpack to its size)");
    }
    if (static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size()))) != crc)
      return fail("it is damaged (\"" + name + "\" fails its checksum)");
    // Litter is still checked like any entry, but is dropped afterwards.
    if (!litter(name)) entries.emplace_back(name, std::move(data));
  }

  // A zip of the pack's folder: every name under one folder, and no
  // pack.tsv outside it.
  std::string folder;
  // The folder comes from the first kept entry: for "cats/pack.tsv" and "cats/a.png" it is
  // "cats/", giving "pack.tsv" and "a.png"; a single entry outside "cats/" clears it, and every
  // name stays whole.
  if (!entries.empty() && entries.front().first.find('/') != std::string::npos) {
    folder = entries.front().first.substr(0, entries.front().first.find('/') + 1);
    for (const auto& [name, data] : entries)
      if (!name.starts_with(folder)) folder.clear();
  }
  for (auto& [name, data] : entries)
    result.files.emplace(name.substr(folder.size()), std::move(data));
  return result;
}

std::vector<uint8_t> write_zip(const PackFiles& files) {
  // A count of 0xFFFF is the zip64 marker that read_zip refuses.
  if (files.size() >= 0xFFFF) throw std::invalid_argument("too many files for a zip");
  std::vector<uint8_t> out;
  std::vector<uint8_t> directory;
  for (const auto& [name, data] : files) {
    if (!safe_pack_path(name)) throw std::invalid_argument("unsafe path in a pack: " + name);
    // Each size and offset must fit in 32 bits and stay below the all-ones zip64 marker.
    if (data.size() > 0xFFFFFFFEu || out.size() > 0xFFFFFFFEu - data.size())
      throw std::invalid_argument("a pack too large for a zip");
    const bool ascii = std::all_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Bit 11 marks the name as UTF-8; a pure ASCII name leaves it clear.
    const uint16_t flags = ascii ? 0 : kUtf8Name;
    const auto crc = static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
    const auto size = static_cast<uint32_t>(data.size());
    const auto local_at = static_cast<uint32_t>(out.size());
    // A fixed time (1 January 1980), so that a pack zips to the same bytes every time.
    put32(out, kLocalSignature);
    // Version 1.0 is needed to extract, enough for stored entries.
    put16(out, 10);
    put16(out, flags);
    put16(out, kStored);
    put16(out, 0);
    // DOS date: day 1 in bits 0-4 plus month 1 in bits 5-8 (0x20), with year 0 meaning 1980.
    put16(out, 0x21);
    put32(out, crc);
    put32(out, size);
    put32(out, size);
    put16(out, static_cast<uint32_t>(name.size()));
    put16(out, 0);
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), data.begin(), data.end());

    put32(directory, kCentralSignature);
    put16(directory, 20);  // made by: MS-DOS attributes, version 2.0
    put16(directory, 10);
    put16(directory, flags);
    put16(directory, kStored);
    put16(directory, 0);
    put16(directory, 0x21);
    put32(directory, crc);
    put32(directory, size);
    put32(directory, size);
    put16(directory, static_cast<uint32_t>(name.size()));
    put16(directory, 0);
    // Comment length, disk number and internal attributes are zero, and so are the external
    // attributes on the next line.
    put16(directory, 0);
    put16(directory, 0);
    put16(directory, 0);
    put32(directory, 0);
    put32(directory, local_at);
    directory.insert(directory.end(), name.begin(), name.end());
  }
  const auto directory_at = static_cast<uint32_t>(out.size());
  out.insert(out.end(), directory.begin(), directory.end());
  put32(out, kEndSignature);
  put16(out, 0);
  put16(out, 0);
  // The entry count appears twice: once for this disk and once in total.
  put16(out, static_cast<uint32_t>(files.size()));
  put16(out, static_cast<uint32_t>(files.size()));
  put32(out, static_cast<uint32_t>(directory.size()));
  put32(out, directory_at);
  put16(out, 0);
  return out;
}

}  // namespace wordpal
