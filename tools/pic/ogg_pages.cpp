/*
 * Finds Ogg page boundaries from page headers alone, without checking CRCs. ogg_page_lengths walks
 * whole pages from the start of a file. group_by_first_ogg_page compares files by the bytes of
 * that first page. shared_ogg_head counts how many leading whole pages of the first file every
 * file repeats exactly.
 */
#include "ogg_pages.h"

#include <algorithm>
#include <string_view>

namespace pic {
namespace {

// "OggS", version, type, granule position (8), serial (4), sequence (4),
// CRC (4), then the number of lacing values and the values themselves.
constexpr std::size_t kFixedHeader = 27;
constexpr std::string_view kCapture = "OggS";

}  // namespace

std::vector<std::size_t> ogg_page_lengths(std::span<const uint8_t> file) {
  std::vector<std::size_t> lengths;
  std::size_t at = 0;
  // Each accepted length fits in what is left, so at never passes file.size() and the subtraction
  // cannot wrap.
  while (file.size() - at >= kFixedHeader) {
    const std::span<const uint8_t> page = file.subspan(at);
    if (!std::equal(kCapture.begin(), kCapture.end(), page.begin()) || page[4] != 0) break;
    const std::size_t lacing = page[26];
    if (page.size() < kFixedHeader + lacing) break;
    // For example, two lacing values 255 and 10 give a page of 27 + 2 + 265 = 294 bytes.
    std::size_t length = kFixedHeader + lacing;
    for (std::size_t i = 0; i < lacing; ++i) length += page[kFixedHeader + i];
    if (length > page.size()) break;
    lengths.push_back(length);
    at += length;
  }
  return lengths;
}

std::vector<std::vector<std::size_t>> group_by_first_ogg_page(
    const std::vector<std::vector<uint8_t>>& files) {
  std::vector<std::vector<std::size_t>> groups;
  std::vector<std::span<const uint8_t>> firsts;  // each group's first page
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::vector<std::size_t> lengths = ogg_page_lengths(files[i]);
    // A file without a whole first page gets an empty span, and empty spans compare equal, so all
    // such files land in one group.
    const std::span<const uint8_t> first(files[i].data(), lengths.empty() ? 0 : lengths.front());
    std::size_t g = 0;
    while (g < groups.size() && !std::ranges::equal(firsts[g], first)) ++g;
    if (g == groups.size()) {
      groups.emplace_back();
      firsts.push_back(first);
    }
    groups[g].push_back(i);
  }
  return groups;
}

std::size_t shared_ogg_head(const std::vector<std::vector<uint8_t>>& files) {
  if (files.size() < 2) return 0;
  const std::vector<uint8_t>& first = files.front();
  std::size_t shared = 0;
  for (const std::size_t length : ogg_page_lengths(first)) {
    const std::size_t end = shared + length;
    const bool alike = std::all_of(files.begin(), files.end(), [&](const auto& file) {
      // Each file must be strictly longer than end. Example: if every file opens with the same
      // 58-byte page, is longer than 58 bytes, and the next pages differ, the result is 58.
      return file.size() > end && std::equal(first.begin(), first.begin() + end, file.begin());
    });
    if (!alike) break;
    shared = end;
  }
  return shared;
}

}  // namespace pic
