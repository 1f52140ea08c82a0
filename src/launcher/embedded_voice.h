#pragma once
// The voice bank built into the program (voice.pack's bytes, see
// voice_bank.h), so that a lone copy of it can speak. Empty in a build that
// installs the pack beside the program instead.

#include <cstdint>
#include <span>

namespace wordpal {

std::span<const uint8_t> embedded_voice_pack();

}  // namespace wordpal
