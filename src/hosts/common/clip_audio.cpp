/*
 * Turns a voice clip's bytes, given as a head span and a rest span, into its rate, channels and
 * length, or into mono 16-bit samples. A WAV clip is joined into one span if it is split, parsed
 * chunk by chunk by wav_layout and mixed down by decode_wav. An Ogg Vorbis clip is read by
 * libvorbisfile through callbacks over a MemorySource, wrapped in VorbisFile, whose open must
 * succeed before decode is called. Each failure returns nullopt and, if the caller passed an error
 * string, stores a reason in it; a clip with no frames is refused, and decode_clip also refuses
 * one longer than kLongestClipUs.
 */
#include "clip_audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include <vorbis/vorbisfile.h>

namespace wordpal::host_common {
namespace {

// Stores the reason only when the caller asked for one, and returns false so it can end a boolean
// check.
bool fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

constexpr int kLowestRate = 8000;
constexpr int kHighestRate = 192000;

// Rates outside 8 kHz to 192 kHz are refused for both formats. The test takes a wide integer
// because Ogg links report their rate as a long.
bool is_sound_rate(int64_t rate) { return rate >= kLowestRate && rate <= kHighestRate; }

// ---- WAV --------------------------------------------------------------

uint16_t le16(std::span<const uint8_t> b, std::size_t at) {
  // Little-endian reads. Each call in this file keeps `at` plus the width inside the span.
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
uint32_t le32(std::span<const uint8_t> b, std::size_t at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// The fmt and data chunks of a RIFF WAVE file, every length checked
// against what is there, and the format one this reader plays.
struct WavLayout {
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  std::span<const uint8_t> data;
  // Bytes per sample frame: two channels of 16 bits give 4, and 8-bit mono gives 1. Sample sizes
  // other than 8 or 16 bits, and channel counts other than 1 or 2, are refused before this is
  // used.
  std::size_t frame_bytes() const { return std::size_t{channels} * (bits / 8); }
};

std::optional<WavLayout> wav_layout(std::span<const uint8_t> b, std::string* error) {
  if (b.size() < 12 || std::string_view(reinterpret_cast<const char*>(b.data()), 4) != "RIFF" ||
      std::string_view(reinterpret_cast<const char*>(b.data() + 8), 4) != "WAVE") {
    fail(error, "not a RIFF WAVE file");
    return std::nullopt;
  }
  WavLayout w;
  bool have_fmt = false, have_data = false;
  std::size_t at = 12;
  // Walks the chunks in order and stops at the data chunk. Chunks after it are never looked at, so
  // a fmt chunk placed after the data counts as missing.
  while (at + 8 <= b.size() && !have_data) {
    const std::string_view id(reinterpret_cast<const char*>(b.data() + at), 4);
    const std::size_t size = le32(b, at + 4);
    const std::size_t body = at + 8;
    // Written as a subtraction so that body plus size cannot overflow; since at + 8 fits, body is
    // at most b.size() here.
    if (size > b.size() - body) {
      // A recorder cut short may leave a data chunk longer than the file.
      if (id != "data") break;
      // A cut-short data chunk keeps every byte up to the end of the file. Any other overlong
      // chunk stops the walk with whatever has been found so far.
      w.data = b.subspan(body);
      have_data = true;
      break;
    }
    // A fmt chunk shorter than 16 bytes is skipped as if unknown, so the file fails as having no
    // format chunk unless another fmt chunk follows.
    if (id == "fmt " && size >= 16) {
      w.format = le16(b, body);
      w.channels = le16(b, body + 2);
      w.rate = le32(b, body + 4);
      // The bits per sample sit at offset 14 of the fmt body, after the byte rate and block align
      // fields, which this reader does not use.
      w.bits = le16(b, body + 14);
      // WAVE_FORMAT_EXTENSIBLE: the real format is the sub-format's first word.
      if (w.format == 0xFFFE && size >= 26) w.format = le16(b, body + 24);
      have_fmt = true;
    } else if (id == "data") {
      w.data = b.subspan(body, size);
      have_data = true;
    }
    // Chunks are padded to an even length: a 5-byte chunk starting at 12 moves the walk to 12 + 8
    // + 5 + 1 = 26.
    at = body + size + (size & 1);
  }
  if (!have_fmt || !have_data) {
    fail(error, have_fmt ? "WAV file has no sound data" : "WAV file has no format chunk");
    return std::nullopt;
  }
  if (w.format != 1) {
    fail(error, "WAV file is not plain PCM (save it as 16-bit PCM)");
    return std::nullopt;
  }
  if (w.bits != 8 && w.bits != 16) {
    fail(error, "WAV file has " + std::to_string(w.bits) + "-bit samples (save it as 16-bit PCM)");
    return std::nullopt;
  }
  if (w.channels != 1 && w.channels != 2) {
    fail(error, "WAV file has " + std::to_string(w.channels) + " channels (want 1 or 2)");
    return std::nullopt;
  }
  if (!is_sound_rate(w.rate)) {
    fail(error, "WAV file's rate " + std::to_string(w.rate) + " Hz is not a sound rate");
    return std::nullopt;
  }
  return w;
}

ClipInfo wav_info(const WavLayout& w) {
  // Only whole frames count, and a trailing partial frame is dropped: 4001 data bytes of 16-bit
  // stereo give 1000 frames.
  return ClipInfo{static_cast<int>(w.rate), w.channels,
                  static_cast<int64_t>(w.data.size() / w.frame_bytes())};
}

std::optional<VoicePcm> decode_wav(const WavLayout& w) {
  const std::size_t frame = w.frame_bytes();
  const std::size_t frames = w.data.size() / frame;
  VoicePcm pcm;
  pcm.rate = static_cast<int>(w.rate);
  pcm.samples.resize(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    // An int holds the sum of two 16-bit samples without overflow until the mean is taken.
    int sum = 0;
    for (std::size_t c = 0; c < w.channels; ++c) {
      const std::size_t at = i * frame + c * (w.bits / 8);
      // 8-bit WAV samples are unsigned around 128. Subtracting 128 and scaling by 256 maps 0..255
      // onto -32768..32512.
      sum += w.bits == 8 ? (static_cast<int>(w.data[at]) - 128) * 256
                         : static_cast<int16_t>(le16(w.data, at));
    }
    // Stereo is averaged: samples 1000 and -3000 give -1000.
    pcm.samples[i] = static_cast<int16_t>(sum / w.channels);
  }
  return pcm;
}

// ---- Ogg Vorbis ---------------------------------------------------------

// libvorbisfile reads the clip through these: from memory, in one or two
// pieces, every read and seek kept inside the bytes there are.
struct MemorySource {
  ClipBytes bytes;
  std::size_t at = 0;
};

// Copies whole items only: with an item size of 4 and 10 bytes left, it copies 8 bytes and returns
// 2. A read can cross from head into rest, so the loop takes each piece in turn.
size_t source_read(void* out, size_t size, size_t count, void* source) {
  auto& s = *static_cast<MemorySource*>(source);
  if (size == 0) return 0;
  const std::size_t total = s.bytes.size();
  const std::size_t wanted = std::min(count, (total - s.at) / size) * size;
  auto* to = static_cast<uint8_t*>(out);
  std::size_t done = 0;
  while (done < wanted) {
    const bool in_head = s.at < s.bytes.head.size();
    const std::span<const uint8_t> piece =
        in_head ? s.bytes.head.subspan(s.at) : s.bytes.rest.subspan(s.at - s.bytes.head.size());
    const std::size_t n = std::min(piece.size(), wanted - done);
    std::memcpy(to + done, piece.data(), n);
    done += n;
    s.at += n;
  }
  return done / size;
}

// The position may be anywhere from 0 to the end, inclusive. Anything else returns -1 and leaves
// the position unchanged.
int source_seek(void* source, ogg_int64_t offset, int whence) {
  auto& s = *static_cast<MemorySource*>(source);
  const auto total = static_cast<ogg_int64_t>(s.bytes.size());
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(s.at);
  if (whence == SEEK_END) base = total;
  // Offsets come from the file's own fields: keep the sum from overflowing.
  if (offset < -total || offset > total) return -1;
  const ogg_int64_t to = base + offset;
  if (to < 0 || to > total) return -1;
  s.at = static_cast<std::size_t>(to);
  return 0;
}

// The position is counted in bytes from the start of head, across both pieces.
long source_tell(void* source) { return static_cast<long>(static_cast<MemorySource*>(source)->at); }

// Maps libvorbisfile's error codes to words for the person making the pack; any code not listed
// reads as damaged.
const char* vorbis_problem(int code) {
  switch (code) {
    case OV_ENOTVORBIS: return "not an Ogg Vorbis file";
    case OV_EVERSION: return "a Vorbis version this program does not know";
    case OV_EBADHEADER: return "its Vorbis headers are damaged";
    case OV_EBADLINK: return "its Ogg stream is damaged";
    case OV_HOLE: return "pages of its sound are missing or damaged";
    case OV_ENOSEEK: return "its Ogg stream cannot be searched";
    case OV_EREAD: return "it cannot be read";
    default: return "it is damaged";
  }
}

// An open Ogg Vorbis file over memory, closed when it goes.
class VorbisFile {
 public:
  explicit VorbisFile(ClipBytes bytes) : source_{bytes, 0} {}
  VorbisFile(const VorbisFile&) = delete;
  VorbisFile& operator=(const VorbisFile&) = delete;
  ~VorbisFile() {
    // open_ guards ov_clear, so a file that never opened is not cleared.
    if (open_) ov_clear(&file_);
  }

  // Reads the headers and finds the stream's length; on failure the file is
  // left closed (libvorbisfile clears what it made itself).
  std::optional<ClipInfo> open(std::string* error) {
    // The close slot is left null, since a memory source has no handle to close.
    const ov_callbacks callbacks{source_read, source_seek, nullptr, source_tell};
    const int opened = ov_open_callbacks(&source_, &file_, nullptr, 0, callbacks);
    if (opened != 0) {
      fail(error, std::string("does not decode as Ogg Vorbis: ") + vorbis_problem(opened));
      return std::nullopt;
    }
    // Set before the link checks, so a failure further on in open still has the destructor clear
    // the file.
    open_ = true;
    ClipInfo info;
    // A chained file's links must agree: the mixdown and the rate are the
    // whole clip's.
    const long links = ov_streams(&file_);
    for (long link = 0; link < links; ++link) {
      const vorbis_info* vi = ov_info(&file_, static_cast<int>(link));
      if (vi == nullptr || vi->channels < 1) {
        fail(error, "does not decode as Ogg Vorbis: its Vorbis headers are damaged");
        return std::nullopt;
      }
      if (!is_sound_rate(vi->rate)) {
        fail(error, "its rate " + std::to_string(vi->rate) + " Hz is not a sound rate");
        return std::nullopt;
      }
      if (link == 0) {
        info.rate = static_cast<int>(vi->rate);
        info.channels = vi->channels;
      } else if (vi->rate != info.rate || vi->channels != info.channels) {
        fail(error, "its Ogg streams differ in rate or channels");
        return std::nullopt;
      }
    }
    // Passing -1 asks for the total over all links. A negative total, or no links at all, fails
    // the open.
    info.frames = ov_pcm_total(&file_, -1);
    if (links < 1 || info.frames < 0) {
      fail(error, "does not decode as Ogg Vorbis: its length cannot be read");
      return std::nullopt;
    }
    return info;
  }

  // Decodes at most `frames` samples a channel, mixed down to mono; the
  // whole clip must decode without a fault.
  std::optional<VoicePcm> decode(const ClipInfo& info, std::string* error) {
    VoicePcm pcm;
    pcm.rate = info.rate;
    pcm.samples.reserve(static_cast<std::size_t>(info.frames));
    const auto most = static_cast<std::size_t>(info.frames);
    while (pcm.samples.size() < most) {
      float** channels = nullptr;
      int link = 0;
      // Asks for at most 4096 frames and never more than remain, so the samples stop at the length
      // open reported even if the stream runs on.
      const int wanted = static_cast<int>(std::min<std::size_t>(4096, most - pcm.samples.size()));
      const long got = ov_read_float(&file_, &channels, wanted, &link);
      // A return of 0 is the stream's end, and the samples may then be fewer than info.frames.
      if (got == 0) break;
      if (got < 0) {
        fail(error, std::string("does not decode as Ogg Vorbis: ") +
                        vorbis_problem(static_cast<int>(got)));
        return std::nullopt;
      }
      for (long i = 0; i < got; ++i) {
        float sum = 0.0f;
        // Averages the channels, clamps, then scales to 16 bits: channel values 0.5 and 1.0 give
        // 0.75, stored as 24575.
        for (int c = 0; c < info.channels; ++c) sum += channels[c][i];
        const float mono = std::clamp(sum / static_cast<float>(info.channels), -1.0f, 1.0f);
        pcm.samples.push_back(static_cast<int16_t>(std::lround(mono * 32767.0f)));
      }
    }
    return pcm;
  }

 private:
  MemorySource source_;
  OggVorbis_File file_{};
  bool open_ = false;
};

// The bytes as one span, joined only where a WAV file came in two pieces.
std::span<const uint8_t> contiguous(ClipBytes bytes, std::vector<uint8_t>& joined) {
  // A clip in one piece, wholly in rest, is passed on without copying. Otherwise `joined` holds
  // both pieces and must outlive the span returned.
  if (bytes.head.empty()) return bytes.rest;
  joined.assign(bytes.head.begin(), bytes.head.end());
  joined.insert(joined.end(), bytes.rest.begin(), bytes.rest.end());
  return joined;
}

}  // namespace

std::optional<ClipInfo> clip_info(ClipFormat format, ClipBytes bytes, std::string* error) {
  std::optional<ClipInfo> info;
  if (format == ClipFormat::Wav) {
    std::vector<uint8_t> joined;
    // `joined` lives to the end of this block, so the span wav_layout reads stays valid
    // throughout.
    const auto w = wav_layout(contiguous(bytes, joined), error);
    if (w) info = wav_info(*w);
  } else {
    VorbisFile file(bytes);
    info = file.open(error);
  }
  // Headers with no sound after them (an Ogg file whose sound pages are
  // all damaged reads so) are no clip to say.
  if (info && info->frames <= 0) {
    fail(error, "holds no sound");
    return std::nullopt;
  }
  return info;
}

std::optional<VoicePcm> decode_clip(ClipFormat format, ClipBytes bytes, std::string* error) {
  // The length is judged from the headers before any decoding, so a clip that is too long is
  // refused without decoding its samples.
  const auto too_long = [error](const ClipInfo& info) {
    if (info.length_us() <= kLongestClipUs) return false;
    fail(error,
         "lasts " + std::to_string(info.length_us() / 1'000'000) + " s, longer than any clip");
    return true;
  };
  if (format == ClipFormat::Wav) {
    std::vector<uint8_t> joined;
    const auto w = wav_layout(contiguous(bytes, joined), error);
    if (!w || too_long(wav_info(*w))) return std::nullopt;
    if (wav_info(*w).frames <= 0) {
      fail(error, "holds no sound");
      return std::nullopt;
    }
    return decode_wav(*w);
  }
  // For Ogg, the info from open both bounds the decode and supplies the rate and channel count for
  // the mixdown.
  VorbisFile file(bytes);
  const auto info = file.open(error);
  if (!info || too_long(*info)) return std::nullopt;
  if (info->frames <= 0) {
    fail(error, "holds no sound");
    return std::nullopt;
  }
  return file.decode(*info, error);
}

}  // namespace wordpal::host_common
