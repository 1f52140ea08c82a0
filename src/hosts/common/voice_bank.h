#pragma once
// The voice bank: every clip the program can say, by name, as the build packs
// them (voice.pack), with recordings of a parent's own voice in their place
// where there are some. A clip is decoded only when it is said.
//
// voice.pack, read here and by the page:
//   "WORDPAL-VOICE 2\n"
//   "PREFIX OFFSET LENGTH\n": bytes that the files of the clips listed after
//   it (up to the next PREFIX line) all begin with, stored once; LENGTH may
//   be 0. Clips made with one encoder setting and one Ogg serial number have
//   the same header pages (a few KB of Vorbis codebooks each).
//   one line per clip: "NAME OFFSET LENGTH\n", the rest of its file
//   more PREFIX lines, each followed by its clips' lines
//   "\n"
//   the data block: the prefixes and the clips' rests.
// Numbers are decimal, OFFSET from the start of the data block; NAME is of
// a-z, 0-9 and '-'. A clip's Ogg Vorbis file is its prefix then its rest.
// Version 1 ("WORDPAL-VOICE 1\n") has no PREFIX lines: each clip is its
// whole file.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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

class VoiceBank {
 public:
  // An empty bank: nothing is said.
  VoiceBank() = default;

  // The bank in a voice.pack, or nothing (and `error` says why) when the
  // pack is not one: every field is checked and nothing past its end is read.
  static std::optional<VoiceBank> from_pack(std::span<const uint8_t> pack, std::string* error);

  // Whether the bank has a clip of that name.
  bool has(std::string_view name) const;
  // The clips' names, in order.
  std::vector<std::string> names() const;
  // The clip decoded now, or nothing when there is no such clip or it does
  // not decode.
  std::optional<VoicePcm> decode(std::string_view name) const;
  // How long the clip plays, read from its headers without decoding it; nothing
  // as for decode.
  std::optional<int64_t> length_us(std::string_view name) const;
  // The clip's whole file (a pack's clip put back together from its prefix
  // and its rest), or nothing when there is no such clip.
  std::optional<std::vector<uint8_t>> file(std::string_view name) const;

  // From now on the clip `name` is these bytes (a recording's file).
  void replace(const std::string& name, ClipFormat format, std::vector<uint8_t> bytes);

 private:
  struct Clip {
    ClipFormat format = ClipFormat::OggVorbis;
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    // Where in `bytes` the shared prefix (length 0 when none) and the
    // clip's own bytes lie.
    std::size_t prefix_offset = 0, prefix_length = 0;
    std::size_t offset = 0, length = 0;
    // The clip's file: its own bytes when it has no prefix, else the two
    // joined in `joined`.
    std::span<const uint8_t> data(std::vector<uint8_t>& joined) const;
  };
  const Clip* find(std::string_view name) const;

  std::map<std::string, Clip, std::less<>> clips_;
};

// Decodes one clip's file: Ogg Vorbis, or WAV (PCM, 8 or 16 bits, mono or
// stereo; stereo is mixed down). Nothing when it does not decode, and
// `error` (if given) says why.
std::optional<VoicePcm> decode_clip(ClipFormat format, std::span<const uint8_t> bytes,
                                    std::string* error = nullptr);

// One file of a folder of recordings, and whether it is used.
struct RecordingVerdict {
  std::string file;     // its name in the folder
  std::string clip;     // the clip it replaces, when used
  std::string problem;  // empty when used; else why not, for a parent to read
};

// Looks at every file in `dir`: a recording is used when its name is one of
// `clip_names` with ".ogg" or ".wav" (either case), it is the only one for
// its clip, it decodes and it lasts more than nothing and at most
// kLongestRecordingUs. Sorted by file name.
std::vector<RecordingVerdict> check_recordings(const std::vector<std::string>& clip_names,
                                               const std::filesystem::path& dir);

// Puts the usable recordings of `dir` in `bank`; returns every verdict.
std::vector<RecordingVerdict> add_recordings(VoiceBank& bank, const std::filesystem::path& dir);

}  // namespace wordpal::host_common
