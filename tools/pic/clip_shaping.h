#pragma once
// A synthesized clip made to sit beside the built-in voice bank: silence
// before and after cut away, short fades at both ends, and one loudness for
// every clip with a smooth limiter keeping the peaks clear of full scale, as
// scripts/voice/make-voice-bank.py shapes the bank's own clips.

#include <cstdint>
#include <span>
#include <vector>

namespace pic {

// The built-in bank's clips measure -14.8 LUFS as the program decodes them
// (make-voice-bank.py sets them 2 LU under the intro jingle): a pack's voice
// at the same level sounds as loud as the program's own.
inline constexpr double kBankLufs = -14.8;
// No peak above this (-3 dBFS), so that Vorbis's small overshoots never clip.
inline constexpr double kPeakCeiling = 0.7079457843841379;

// Samples as -1..1 and back; 16-bit, clamped.
std::vector<double> to_unit(std::span<const int16_t> samples);
std::vector<int16_t> to_pcm16(std::span<const double> samples);

// Integrated loudness (voice_measure.h) of unit samples.
double loudness_of(std::span<const double> samples, int rate);

// Peaks brought under kPeakCeiling by a gain that falls just before each loud
// stretch and comes back up over 60 ms after it, without a hard clip's crackle.
std::vector<double> limited(std::span<const double> samples, int rate);

// Scaled to `lufs` and limited, again until within 0.05 LU of it (the
// limiter's work takes a little off). Silence is returned as it is.
std::vector<double> at_loudness(std::span<const double> samples, int rate, double lufs);

// The sound kept from 12 ms before the first sample over -50 dBFS to 120 ms
// after the last, faded in over 3 ms and out over 30 ms. Silence gives
// nothing.
std::vector<double> trimmed(std::span<const double> samples, int rate);

// 16-bit mono PCM as the bytes of a WAV file.
std::vector<uint8_t> wav_file(std::span<const int16_t> samples, int rate);

// The whole shaping: brought to `lufs` (so that the trimming's edge is the
// level heard), trimmed, and brought back to `lufs`.
std::vector<double> shaped_clip(std::span<const double> samples, int rate, double lufs);

}  // namespace pic
