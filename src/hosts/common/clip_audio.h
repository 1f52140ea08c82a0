#pragma once
// A clip's sound from its file: Ogg Vorbis (through libvorbisfile, which is
// made for files from anywhere) or WAV (PCM, 8 or 16 bits, mono or stereo).
// Its length is read from its headers (and an Ogg stream's last granule
// position) before any sample is decoded, so that a file too long is refused
// at the cost of reading a few pages; decoding never makes more than the
// length the headers promised.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace wordpal::host_common {

// A clip as sound: 16-bit mono samples at `rate` per second.
struct VoicePcm {
  std::vector<int16_t> samples;
  int rate = 0;
};

enum class ClipFormat { OggVorbis, Wav };

// Longest recording taken in place of a clip, and largest file read for one.
constexpr int64_t kLongestRecordingUs = 15'000'000;
constexpr std::size_t kLargestRecordingBytes = 8u << 20;
// Longest clip decoded at all: a bank's longest sentence is a few seconds,
// so this bounds the memory a clip takes without refusing any real one.
constexpr int64_t kLongestClipUs = 30'000'000;

// A clip's file, in one piece or in two (a bank's shared headers, then the
// clip's own bytes): read as the two joined, without joining them.
struct ClipBytes {
  std::span<const uint8_t> head;
  std::span<const uint8_t> rest;
  ClipBytes() = default;
  // One piece, the usual case, converts without ceremony.
  ClipBytes(std::span<const uint8_t> whole) : rest(whole) {}
  ClipBytes(const std::vector<uint8_t>& whole) : rest(whole) {}
  ClipBytes(std::span<const uint8_t> h, std::span<const uint8_t> r) : head(h), rest(r) {}
  std::size_t size() const { return head.size() + rest.size(); }
};

// What a clip's headers say.
struct ClipInfo {
  int rate = 0;
  int channels = 0;
  int64_t frames = 0;  // samples per channel
  int64_t length_us() const { return rate > 0 ? frames * 1'000'000 / rate : 0; }
};

// The clip's headers read and checked, no sample decoded; nothing when they
// do not read, and `error` (if given) says why.
std::optional<ClipInfo> clip_info(ClipFormat format, ClipBytes bytes, std::string* error = nullptr);

// Decodes one clip's file, mixed down to mono. Nothing when it does not
// decode or lasts longer than kLongestClipUs, and `error` (if given) says why.
std::optional<VoicePcm> decode_clip(ClipFormat format, ClipBytes bytes,
                                    std::string* error = nullptr);

}  // namespace wordpal::host_common
