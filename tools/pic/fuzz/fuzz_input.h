#pragma once
// A fuzz input as a file that may claim to be larger than it is: the first
// four bytes (little-endian) give the size the file system would claim, the
// rest are the file's bytes (zeros follow them up to the claimed size, as in a
// sparse file).

#include <cstdint>
#include <cstdlib>
#include <span>

#include "file_io.h"

namespace pic_fuzz {

struct ClaimedFile {
  std::uint64_t claimed = 0;
  std::span<const uint8_t> bytes;
};

inline ClaimedFile split_input(const uint8_t* data, std::size_t size) {
  if (size < 4) return {size, {data, size}};
  const std::uint32_t claimed =
      data[0] | (data[1] << 8) | (data[2] << 16) | (std::uint32_t{data[3]} << 24);
  return {claimed, {data + 4, size - 4}};
}

// A reader must never read more than its limit and one byte.
inline void expect_read_within(const pic::MemorySource& source, std::size_t limit) {
  if (source.bytes_read() > limit + 1) std::abort();
}

}  // namespace pic_fuzz
