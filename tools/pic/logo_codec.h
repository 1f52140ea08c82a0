#pragma once
// The packed logo file: reserved word, unpacked size N, the 6-byte frame
// header, then run-length packets for the frame's rows. A control byte of 80h
// or more is a run (the next byte, (b - 80h) + 3 times); below 80h a literal
// (the next b + 1 bytes).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "file_io.h"
#include "images.h"
#include "picture_buffers.h"

namespace pic {

// The shortest packet sequence for `data` (dynamic programming over every
// choice of runs and literals), packets may cross row ends.
std::vector<uint8_t> pack_packets(std::span<const uint8_t> data);

// The whole file for one frame. Throws when the frame is not a valid picture
// frame or unpacks to more than 16006 bytes; the size limit of the file is
// the caller's to check.
std::vector<uint8_t> pack_logo(const PixelImage& frame, const std::string& name);

// Strict unpacking, for checking what we ship: N within 6..16006, a frame
// header that needs exactly N - 6 bytes of rows, and packets that end exactly
// at N without running past the end of the file.
std::vector<uint8_t> unpack_logo_strict(std::span<const uint8_t> file, const std::string& name);
// The same from a source, refused on its claimed size (more than the program
// reads) before reading.
std::vector<uint8_t> read_logo(ByteSource& source);

}  // namespace pic
