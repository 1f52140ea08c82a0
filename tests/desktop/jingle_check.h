#pragma once
// Checks a recording of the start-up jingle (48 kHz, signed 16-bit mono)
// against the jingle's note table, note by note: each sounding note starts
// once at its place, every half-period inside it has the note's length, the
// rests are silent and nothing else is, and the whole lasts 5.15 s.

#include <cstdint>
#include <string>
#include <vector>

namespace wordpal::desktop_test {

// Every way the recording departs from the jingle, one line each; empty when
// it is the jingle.
std::vector<std::string> jingle_faults(const std::vector<int16_t>& samples);

}  // namespace wordpal::desktop_test
