#pragma once
// Reading picture files into the caller's buffer, trying the default drive,
// then A:, then B:, each change of drive kept.

#include <cstdint>
#include <span>

#include "state/program.h"

namespace wordpal {

// Reads at most buffer.size() bytes of file `name`; 1 on success, -1 if no
// drive has it or the read or close fails. The rest of the buffer is left as
// it was.
int load_picture(Program& p, std::span<uint8_t> buffer, const char* name);
void select_drive(Program& p, int drive);

}  // namespace wordpal
