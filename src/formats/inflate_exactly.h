#pragma once
// Deflate data inflated into exactly the size its container says: a zip
// entry (raw deflate) and a PNG's picture data (a zlib stream) both know
// their unpacked size, and anything shorter or longer is damage.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace wordpal {

enum class DeflateWrapping { Raw, Zlib };

// The `size` bytes `data` inflates to; nothing when it is damaged, ends
// early or goes on past them. Never writes more than `size` + 1 bytes.
std::optional<std::vector<uint8_t>> inflate_exactly(std::span<const uint8_t> data, std::size_t size,
                                                    DeflateWrapping wrapping);

}  // namespace wordpal
