#include "voice_bank.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <set>

#include <stb_vorbis.h>

namespace wordpal::host_common {
namespace {

constexpr std::string_view kPackFamily = "WORDPAL-VOICE ";
constexpr std::string_view kPackMagic = "WORDPAL-VOICE 2\n";
// Packs made before clips shared their headers: no PREFIX line.
constexpr std::string_view kPackMagicWholeClips = "WORDPAL-VOICE 1\n";
constexpr std::string_view kPrefixName = "PREFIX";
static_assert(kPackMagic.size() == kPackMagicWholeClips.size());
// More than any bank needs; a longer index is not a pack.
constexpr std::size_t kMostClips = 4096;
constexpr std::size_t kLongestName = 64;

bool fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

bool is_name_char(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

// A decimal field of digits only, no larger than the pack could hold.
bool parse_decimal(std::string_view text, std::size_t& value) {
  if (text.empty() || text.size() > 12) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  return true;
}

struct IndexLine {
  std::string name;
  std::size_t offset = 0, length = 0;
};

// "NAME OFFSET LENGTH"; NAME is a clip's name, or `keyword` when given.
bool parse_index_line(std::string_view line, IndexLine& out, std::string_view keyword = {}) {
  const std::size_t first = line.find(' ');
  if (first == std::string_view::npos) return false;
  const std::size_t second = line.find(' ', first + 1);
  if (second == std::string_view::npos) return false;
  const std::string_view name = line.substr(0, first);
  if (!keyword.empty() ? name != keyword
                       : name.empty() || name.size() > kLongestName ||
                             !std::all_of(name.begin(), name.end(), is_name_char)) {
    return false;
  }
  out.name = std::string(name);
  return parse_decimal(line.substr(first + 1, second - first - 1), out.offset) &&
         parse_decimal(line.substr(second + 1), out.length);
}

uint16_t le16(std::span<const uint8_t> b, std::size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
uint32_t le32(std::span<const uint8_t> b, std::size_t at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// The fmt and data chunks of a RIFF WAVE file, every length checked
// against what is there.
struct WavLayout {
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  std::span<const uint8_t> data;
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
  while (at + 8 <= b.size() && !have_data) {
    const std::string_view id(reinterpret_cast<const char*>(b.data() + at), 4);
    const std::size_t size = le32(b, at + 4);
    const std::size_t body = at + 8;
    if (size > b.size() - body) {
      // A recorder cut short may leave a data chunk longer than the file.
      if (id != "data") break;
      w.data = b.subspan(body);
      have_data = true;
      break;
    }
    if (id == "fmt " && size >= 16) {
      w.format = le16(b, body);
      w.channels = le16(b, body + 2);
      w.rate = le32(b, body + 4);
      w.bits = le16(b, body + 14);
      // WAVE_FORMAT_EXTENSIBLE: the real format is the sub-format's first word.
      if (w.format == 0xFFFE && size >= 26) w.format = le16(b, body + 24);
      have_fmt = true;
    } else if (id == "data") {
      w.data = b.subspan(body, size);
      have_data = true;
    }
    at = body + size + (size & 1);
  }
  if (!have_fmt || !have_data) {
    fail(error, have_fmt ? "WAV file has no sound data" : "WAV file has no format chunk");
    return std::nullopt;
  }
  return w;
}

std::optional<VoicePcm> decode_wav(std::span<const uint8_t> bytes, std::string* error) {
  const auto w = wav_layout(bytes, error);
  if (!w) return std::nullopt;
  if (w->format != 1) {
    fail(error, "WAV file is not plain PCM (save it as 16-bit PCM)");
    return std::nullopt;
  }
  if (w->bits != 8 && w->bits != 16) {
    fail(error, "WAV file has " + std::to_string(w->bits) + "-bit samples (save it as 16-bit PCM)");
    return std::nullopt;
  }
  if (w->channels != 1 && w->channels != 2) {
    fail(error, "WAV file has " + std::to_string(w->channels) + " channels (want 1 or 2)");
    return std::nullopt;
  }
  if (w->rate < 8000 || w->rate > 192000) {
    fail(error, "WAV file's rate " + std::to_string(w->rate) + " Hz is not a sound rate");
    return std::nullopt;
  }
  const std::size_t frame = std::size_t{w->channels} * (w->bits / 8);
  const std::size_t frames = w->data.size() / frame;
  VoicePcm pcm;
  pcm.rate = static_cast<int>(w->rate);
  pcm.samples.resize(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    int sum = 0;
    for (std::size_t c = 0; c < w->channels; ++c) {
      const std::size_t at = i * frame + c * (w->bits / 8);
      sum += w->bits == 8 ? (static_cast<int>(w->data[at]) - 128) * 256
                          : static_cast<int16_t>(le16(w->data, at));
    }
    pcm.samples[i] = static_cast<int16_t>(sum / w->channels);
  }
  return pcm;
}

std::optional<VoicePcm> decode_vorbis(std::span<const uint8_t> bytes, std::string* error) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    fail(error, "too large");
    return std::nullopt;
  }
  int channels = 0, rate = 0;
  short* output = nullptr;
  const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()),
                                              &channels, &rate, &output);
  if (frames < 0 || output == nullptr || channels < 1 || rate <= 0) {
    std::free(output);
    fail(error, "does not decode as Ogg Vorbis");
    return std::nullopt;
  }
  VoicePcm pcm;
  pcm.rate = rate;
  pcm.samples.resize(static_cast<std::size_t>(frames));
  for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
    int sum = 0;
    for (int c = 0; c < channels; ++c) sum += output[i * static_cast<std::size_t>(channels) + c];
    pcm.samples[i] = static_cast<int16_t>(sum / channels);
  }
  std::free(output);
  return pcm;
}

// The length of an Ogg Vorbis file from its headers and last page.
std::optional<int64_t> vorbis_length_us(std::span<const uint8_t> bytes) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  int error = 0;
  stb_vorbis* v =
      stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
  if (v == nullptr) return std::nullopt;
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  const unsigned samples = stb_vorbis_stream_length_in_samples(v);
  stb_vorbis_close(v);
  if (info.sample_rate == 0 || samples == 0) return std::nullopt;
  return static_cast<int64_t>(samples) * 1'000'000 / info.sample_rate;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::optional<std::vector<uint8_t>> read_small_file(const std::filesystem::path& path,
                                                    std::string* error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    fail(error, "cannot be read: " + ec.message());
    return std::nullopt;
  }
  if (size > kLargestRecordingBytes) {
    fail(error, "larger than " + std::to_string(kLargestRecordingBytes >> 20) + " MB");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    fail(error, "cannot be read");
    return std::nullopt;
  }
  return bytes;
}

struct Candidate {
  RecordingVerdict verdict;
  ClipFormat format = ClipFormat::OggVorbis;
  std::vector<uint8_t> bytes;
};

std::vector<Candidate> look_at_recordings(const std::vector<std::string>& clip_names,
                                          const std::filesystem::path& dir) {
  const std::set<std::string, std::less<>> known(clip_names.begin(), clip_names.end());
  std::vector<Candidate> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    Candidate c;
    c.verdict.file = entry.path().filename().string();
    const std::string extension = lower(entry.path().extension().string());
    const std::string stem = entry.path().stem().string();
    if (!entry.is_regular_file(ec)) {
      c.verdict.problem = "not a plain file";
    } else if (extension != ".ogg" && extension != ".wav") {
      c.verdict.problem = "not .ogg or .wav";
    } else if (!known.contains(stem)) {
      c.verdict.problem =
          "no clip is named \"" + stem + "\" (`wordpal-pic voice-list` names them all)";
    } else {
      c.verdict.clip = stem;
      c.format = extension == ".ogg" ? ClipFormat::OggVorbis : ClipFormat::Wav;
      std::string why;
      if (auto bytes = read_small_file(entry.path(), &why)) {
        if (auto pcm = decode_clip(c.format, *bytes, &why)) {
          const int64_t us = static_cast<int64_t>(pcm->samples.size()) * 1'000'000 / pcm->rate;
          if (pcm->samples.empty()) {
            why = "holds no sound";
          } else if (us > kLongestRecordingUs) {
            why = "lasts " + std::to_string(us / 1'000'000) + " s, longer than " +
                  std::to_string(kLongestRecordingUs / 1'000'000) + " s";
          } else {
            c.bytes = std::move(*bytes);
          }
        }
      }
      c.verdict.problem = why;
    }
    found.push_back(std::move(c));
  }
  if (ec) {
    Candidate c;
    c.verdict.file = dir.string();
    c.verdict.problem = "the folder cannot be read: " + ec.message();
    found.push_back(std::move(c));
  }
  std::sort(found.begin(), found.end(),
            [](const Candidate& a, const Candidate& b) { return a.verdict.file < b.verdict.file; });
  // Two usable recordings of one clip: neither is used, so that which one
  // plays never depends on the folder's order.
  std::map<std::string, int> per_clip;
  for (const Candidate& c : found) {
    if (c.verdict.problem.empty()) ++per_clip[c.verdict.clip];
  }
  for (Candidate& c : found) {
    if (c.verdict.problem.empty() && per_clip[c.verdict.clip] > 1) {
      c.verdict.problem = "another file is a recording of \"" + c.verdict.clip + "\" too";
    }
    if (!c.verdict.problem.empty()) c.verdict.clip.clear();
  }
  return found;
}

}  // namespace

std::optional<VoiceBank> VoiceBank::from_pack(std::span<const uint8_t> pack, std::string* error) {
  const std::string_view text(reinterpret_cast<const char*>(pack.data()), pack.size());
  const bool shares_prefixes = text.starts_with(kPackMagic);
  if (!shares_prefixes && !text.starts_with(kPackMagicWholeClips)) {
    fail(error, text.starts_with(kPackFamily)
                    ? "a voice pack of a version this program does not know"
                    : "not a voice pack (no \"WORDPAL-VOICE 2\" line)");
    return std::nullopt;
  }
  std::vector<IndexLine> prefixes;
  struct ClipLine {
    IndexLine line;
    std::optional<std::size_t> prefix;  // into `prefixes`
  };
  std::vector<ClipLine> lines;
  std::size_t at = kPackMagic.size();
  for (;;) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) {
      fail(error, "the clip list has no end");
      return std::nullopt;
    }
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (lines.size() + prefixes.size() >= kMostClips) {
      fail(error, "the clip list is longer than any bank");
      return std::nullopt;
    }
    // Version 2 begins with a PREFIX line; one may come before any clip.
    if (shares_prefixes && (prefixes.empty() || line.starts_with(kPrefixName))) {
      IndexLine prefix;
      if (!parse_index_line(line, prefix, kPrefixName)) {
        fail(error, "line " + std::to_string(lines.size() + prefixes.size() + 2) +
                        " is not PREFIX OFFSET LENGTH");
        return std::nullopt;
      }
      prefixes.push_back(std::move(prefix));
      continue;
    }
    if (line.empty()) break;  // the empty line
    ClipLine clip;
    if (!parse_index_line(line, clip.line)) {
      fail(error, "clip line " + std::to_string(lines.size() + 1) + " is not NAME OFFSET LENGTH");
      return std::nullopt;
    }
    if (!prefixes.empty()) clip.prefix = prefixes.size() - 1;
    lines.push_back(std::move(clip));
  }
  const std::size_t data_start = at;  // just past the empty line
  const std::size_t data_size = pack.size() - data_start;
  const auto inside = [data_size](const IndexLine& l) {
    return l.offset <= data_size && l.length <= data_size - l.offset;
  };
  if (!std::all_of(prefixes.begin(), prefixes.end(), inside)) {
    fail(error, "a shared prefix lies outside the pack");
    return std::nullopt;
  }
  auto bytes = std::make_shared<const std::vector<uint8_t>>(pack.begin(), pack.end());
  VoiceBank bank;
  for (const auto& [line, prefix] : lines) {
    if (line.length == 0 || !inside(line)) {
      fail(error, "clip " + line.name + " lies outside the pack");
      return std::nullopt;
    }
    Clip clip;
    clip.bytes = bytes;
    if (prefix) {
      clip.prefix_offset = data_start + prefixes[*prefix].offset;
      clip.prefix_length = prefixes[*prefix].length;
    }
    clip.offset = data_start + line.offset;
    clip.length = line.length;
    if (!bank.clips_.emplace(line.name, clip).second) {
      fail(error, "clip " + line.name + " is listed twice");
      return std::nullopt;
    }
  }
  return bank;
}

std::span<const uint8_t> VoiceBank::Clip::data(std::vector<uint8_t>& joined) const {
  const uint8_t* own = bytes->data() + offset;
  if (prefix_length == 0) return {own, length};
  const uint8_t* prefix = bytes->data() + prefix_offset;
  joined.assign(prefix, prefix + prefix_length);
  joined.insert(joined.end(), own, own + length);
  return joined;
}

const VoiceBank::Clip* VoiceBank::find(std::string_view name) const {
  const auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second;
}

bool VoiceBank::has(std::string_view name) const { return find(name) != nullptr; }

std::vector<std::string> VoiceBank::names() const {
  std::vector<std::string> out;
  for (const auto& [name, clip] : clips_) out.push_back(name);
  return out;
}

std::optional<VoicePcm> VoiceBank::decode(std::string_view name) const {
  const Clip* clip = find(name);
  if (clip == nullptr) return std::nullopt;
  std::vector<uint8_t> joined;
  return decode_clip(clip->format, clip->data(joined));
}

std::optional<int64_t> VoiceBank::length_us(std::string_view name) const {
  const Clip* clip = find(name);
  if (clip == nullptr) return std::nullopt;
  std::vector<uint8_t> joined;
  const std::span<const uint8_t> data = clip->data(joined);
  if (clip->format == ClipFormat::OggVorbis) return vorbis_length_us(data);
  const auto pcm = decode_clip(clip->format, data);
  if (!pcm || pcm->rate <= 0) return std::nullopt;
  return static_cast<int64_t>(pcm->samples.size()) * 1'000'000 / pcm->rate;
}

std::optional<std::vector<uint8_t>> VoiceBank::file(std::string_view name) const {
  const Clip* clip = find(name);
  if (clip == nullptr) return std::nullopt;
  std::vector<uint8_t> joined;
  const std::span<const uint8_t> data = clip->data(joined);
  return std::vector<uint8_t>(data.begin(), data.end());
}

void VoiceBank::replace(const std::string& name, ClipFormat format, std::vector<uint8_t> bytes) {
  auto owned = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  const std::size_t size = owned->size();
  Clip clip;
  clip.format = format;
  clip.bytes = std::move(owned);
  clip.length = size;
  clips_[name] = std::move(clip);
}

std::optional<VoicePcm> decode_clip(ClipFormat format, std::span<const uint8_t> bytes,
                                    std::string* error) {
  return format == ClipFormat::Wav ? decode_wav(bytes, error) : decode_vorbis(bytes, error);
}

std::vector<RecordingVerdict> check_recordings(const std::vector<std::string>& clip_names,
                                               const std::filesystem::path& dir) {
  std::vector<RecordingVerdict> verdicts;
  for (Candidate& c : look_at_recordings(clip_names, dir)) verdicts.push_back(std::move(c.verdict));
  return verdicts;
}

std::vector<RecordingVerdict> add_recordings(VoiceBank& bank, const std::filesystem::path& dir) {
  std::vector<RecordingVerdict> verdicts;
  for (Candidate& c : look_at_recordings(bank.names(), dir)) {
    if (c.verdict.problem.empty()) bank.replace(c.verdict.clip, c.format, std::move(c.bytes));
    verdicts.push_back(std::move(c.verdict));
  }
  return verdicts;
}

}  // namespace wordpal::host_common
