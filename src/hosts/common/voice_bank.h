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

#include "clip_audio.h"

namespace wordpal::host_common {

class VoiceBank {
 public:
  // An empty bank: nothing is said.
  VoiceBank() = default;

  // The bank in a voice.pack, or nothing (and `error` says why) when the
  // pack is not one: every field is checked and nothing past its end is read.
  // Every clip's headers are read too: those that do not read are damaged().
  // The first copies the pack; the second keeps the buffer it is given.
  static std::optional<VoiceBank> from_pack(std::span<const uint8_t> pack, std::string* error);
  static std::optional<VoiceBank> from_pack(std::shared_ptr<const std::vector<uint8_t>> pack,
                                            std::string* error);

  // Whether the bank has a clip of that name.
  bool has(std::string_view name) const;
  // The clips' names, in order.
  std::vector<std::string> names() const;
  // The clips whose headers did not read when they came into the bank, and
  // that nothing took the place of: they say nothing.
  std::vector<std::string> damaged() const;

  // The clip decoded now, or nothing when there is no such clip or neither it
  // nor what stands behind it decodes. A clip that does not decode although
  // its headers read gives way to the one it replaced (a recording to the
  // bank's clip, a pack's clip to the built-in voice's): `problem` (if given)
  // then says which clip and why, once the bank has it and no earlier.
  std::optional<VoicePcm> decode(std::string_view name, std::string* problem = nullptr) const;
  // How long the clip plays, read from its headers without decoding it;
  // nothing when there is no such clip or it is damaged().
  std::optional<int64_t> length_us(std::string_view name) const;
  // How long saying the clip plays, as decode() would give it (the clip, or
  // what stands behind it): its headers' length once it has decoded whole;
  // nothing when nothing decodes.
  std::optional<int64_t> played_length_us(std::string_view name) const;
  // The clip's whole file (a pack's clip put back together from its prefix
  // and its rest), or nothing when there is no such clip.
  std::optional<std::vector<uint8_t>> file(std::string_view name) const;

  // From now on the clip `name` is these bytes (a recording's file, whose
  // headers the caller has read); the clip it replaces stands behind it.
  void replace(const std::string& name, ClipFormat format, std::vector<uint8_t> bytes);
  // Each damaged clip takes `built_in`'s clip of its name where that one is
  // sound, and each clip has `built_in`'s behind it; returns the damaged
  // clips' names, in order.
  std::vector<std::string> fall_back_to(const VoiceBank& built_in);

 private:
  struct Clip {
    ClipFormat format = ClipFormat::OggVorbis;
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    // Where in `bytes` the shared prefix (length 0 when none) and the
    // clip's own bytes lie.
    std::size_t prefix_offset = 0, prefix_length = 0;
    std::size_t offset = 0, length = 0;
    // What its headers say; nothing when they do not read.
    std::optional<ClipInfo> info;
    std::string problem;  // why they do not
    // Said instead when this one does not decode.
    std::shared_ptr<const Clip> behind;
    ClipBytes data() const;
  };
  const Clip* find(std::string_view name) const;
  // The first clip from `clip` on, through those behind it, that decodes.
  static std::optional<VoicePcm> decode_first(const Clip& clip, const Clip** used,
                                              std::string* problem);

  std::map<std::string, Clip, std::less<>> clips_;
};

// One file of a folder of recordings, and whether it is used.
struct RecordingVerdict {
  std::string file;     // its name in the folder
  std::string clip;     // the clip it replaces, when used
  std::string problem;  // empty when used; else why not, for a parent to read
};

// How closely a folder of recordings is looked at: the headers only (length
// known, nothing decoded: what the program does before its window opens), or
// every recording decoded whole too (what a parent's check of the folder does).
enum class RecordingCheck { Headers, Decode };

// Looks at every file in `dir`: a recording is used when its name is one of
// `clip_names` with ".ogg" or ".wav" (either case), it is the only one for
// its clip, its headers read (and with RecordingCheck::Decode it decodes) and
// it lasts more than nothing and at most kLongestRecordingUs. Sorted by file
// name.
std::vector<RecordingVerdict> check_recordings(const std::vector<std::string>& clip_names,
                                               const std::filesystem::path& dir,
                                               RecordingCheck check = RecordingCheck::Decode);

// Puts the usable recordings of `dir` in `bank`, their headers read and
// nothing decoded; returns every verdict.
std::vector<RecordingVerdict> add_recordings(VoiceBank& bank, const std::filesystem::path& dir);

}  // namespace wordpal::host_common
