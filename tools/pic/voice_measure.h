#pragma once
// How loud a clip is and where its sound begins, measured as the voice bank's
// own tools measure its clips (scripts/voice/loudness.py): integrated loudness
// after ITU-R BS.1770 (K-weighting, 400 ms blocks every 100 ms, gates at -70
// LUFS and 10 LU under the ungated level), a clip shorter than one block
// measured as one block of its own length.

#include <cstdint>
#include <span>

namespace pic {

// LUFS of the whole clip (16-bit mono at `rate`); -infinity for silence.
double integrated_loudness(std::span<const int16_t> samples, int rate);

// Microseconds before the first sample at or above `threshold` (0 to 32767);
// the whole clip's length when none is.
int64_t leading_silence_us(std::span<const int16_t> samples, int rate, int threshold);

// The sample level `below_lu` under a clip of `lufs` loudness: where its
// sound is taken to begin. At least 1.
int sound_threshold(double lufs, double below_lu);

}  // namespace pic
