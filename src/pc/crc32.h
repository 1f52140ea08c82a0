#pragma once
#include <cstdint>
#include <span>

namespace wordpal::pc {

// The common CRC-32 (polynomial EDB88320h, as zlib and PNG use it).
uint32_t crc32(std::span<const uint8_t> bytes, uint32_t crc = 0);

}  // namespace wordpal::pc
