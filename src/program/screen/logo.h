#pragma once
// The packed logo: one frame, run-length packed, unpacked into a block of its
// own and drawn once at start-up.

#include <cstdint>
#include <span>
#include <vector>

#include "picture_buffers.h"  // LOGO_READ_LIMIT, kLogoMaxUnpacked
#include "screen/picture.h"
#include "state/program.h"

namespace wordpal {

// Unpacks the packed file bytes (from its reserved word on). Reads nothing
// beyond `packed`; a packet cut short leaves the rest of the block zero.
// Empty when the file is refused: shorter than its 10-byte head, N below 6
// or above 16006, or a header whose rows need more than N - 6 bytes.
std::vector<uint8_t> unpack_logo(std::span<const uint8_t> packed);

// Reads `name` from the default drive only, unpacks it, sets background 7 and
// palette 0, and draws frame 1 at (x, y) in `mode`. Without a readable,
// acceptable file it still sets the colours and draws nothing.
void show_logo(Program& p, const char* name, int16_t x, int16_t y, DrawMode mode);

}  // namespace wordpal
