/*
 * Turns a voice pack's text index into clips that point into one shared byte buffer, and lets
 * folders of recordings take their place. from_pack checks the magic line, reads PREFIX and clip
 * lines up to an empty line, checks every range against the data block, and reads each clip's
 * headers without decoding it. replace and fall_back_to chain clips through `behind`, and
 * decode_first walks that chain until one decodes. look_at_recordings judges every folder entry,
 * sorts the verdicts by file name and refuses two recordings of one clip; check_recordings keeps
 * only the verdicts, while add_recordings also puts the usable files in the bank.
 */
#include "voice_bank.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>

namespace wordpal::host_common {
namespace {

// Shared start of every version's magic line, so that a newer pack is told apart from a file that
// is no pack at all.
constexpr std::string_view kPackFamily = "WORDPAL-VOICE ";
constexpr std::string_view kPackMagic = "WORDPAL-VOICE 2\n";
// Packs made before clips shared their headers: no PREFIX line.
constexpr std::string_view kPackMagicWholeClips = "WORDPAL-VOICE 1\n";
constexpr std::string_view kPrefixName = "PREFIX";
// from_pack starts reading the index at kPackMagic.size() for either version, which is right only
// because both magic lines are the same length.
static_assert(kPackMagic.size() == kPackMagicWholeClips.size());
// More than any bank needs; a longer index is not a pack.
constexpr std::size_t kMostClips = 4096;
constexpr std::size_t kLongestName = 64;

// The reason is stored only when the caller gave somewhere to put it; the return is always false.
bool fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// Uppercase letters are refused, so a clip name is all lowercase.
bool is_name_char(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

// A decimal field of digits only, no larger than the pack could hold.
bool parse_decimal(std::string_view text, std::size_t& value) {
  // An empty field is refused, as from two spaces in a row; at most twelve digits keeps the value
  // below 10^12, which a 64-bit std::size_t holds without overflow.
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
  // Example: "hello 10 200" gives first = 5 and second = 8, so the offset field is substr(6, 2) =
  // "10" and the length field is "200"; a further space inside the length field makes it fail the
  // digit check.
  const std::size_t first = line.find(' ');
  if (first == std::string_view::npos) return false;
  const std::size_t second = line.find(' ', first + 1);
  if (second == std::string_view::npos) return false;
  const std::string_view name = line.substr(0, first);
  // With a keyword the name must equal it exactly and the name rules are not applied; without one
  // it must be 1 to kLongestName name characters.
  if (!keyword.empty() ? name != keyword
                       : name.empty() || name.size() > kLongestName ||
                             !std::all_of(name.begin(), name.end(), is_name_char)) {
    return false;
  }
  // out.name is set even when a number then fails to parse; every caller stops on false.
  out.name = std::string(name);
  return parse_decimal(line.substr(first + 1, second - first - 1), out.offset) &&
         parse_decimal(line.substr(second + 1), out.length);
}

std::string lower(std::string text) {
  // The cast to unsigned char keeps a negative char out of std::tolower.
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
  // The size is checked before anything is read, so an oversized file is never loaded; the message
  // gives the limit in whole megabytes, rounded down by the shift.
  if (size > kLargestRecordingBytes) {
    fail(error, "larger than " + std::to_string(kLargestRecordingBytes >> 20) + " MB");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
  // Exactly `size` bytes must be read; a file that shrank after file_size was asked fails here.
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    fail(error, "cannot be read");
    return std::nullopt;
  }
  return bytes;
}

// A file's verdict, with the format and bytes that add_recordings needs; `bytes` is filled only
// when judge_recording passed the file.
struct Candidate {
  RecordingVerdict verdict;
  ClipFormat format = ClipFormat::OggVorbis;
  std::vector<uint8_t> bytes;
};

// Why a file named as a recording cannot be used, or nothing: its headers
// read (a length known without decoding a sample), within the limits, and
// with RecordingCheck::Decode decoded whole. `bytes` is then the file.
std::string judge_recording(const std::filesystem::path& path, ClipFormat format,
                            RecordingCheck check, std::vector<uint8_t>& bytes) {
  // Checks run cheapest first: reading, headers, at least one frame, the length limit, and only
  // then a whole decode when asked for; `bytes` is touched only when all pass.
  std::string why;
  auto read = read_small_file(path, &why);
  if (!read) return why;
  const auto info = clip_info(format, *read, &why);
  if (!info) return why;
  if (info->frames <= 0) return "holds no sound";
  if (info->length_us() > kLongestRecordingUs) {
    // Lengths are shown in whole seconds, rounded down.
    return "lasts " + std::to_string(info->length_us() / 1'000'000) + " s, longer than " +
           std::to_string(kLongestRecordingUs / 1'000'000) + " s";
  }
  if (check == RecordingCheck::Decode && !decode_clip(format, *read, &why)) return why;
  bytes = std::move(*read);
  return {};
}

// What a folder entry is, its own error_code for each question, so that one
// entry's failure never reads as the folder's.
std::string not_a_recording_file(const std::filesystem::directory_entry& entry) {
  // Each question has its own error_code so that a failure on this entry never stops the folder's
  // listing.
  std::error_code own_ec, target_ec;
  const auto own = std::filesystem::symlink_status(entry.path(), own_ec);
  const auto target = std::filesystem::status(entry.path(), target_ec);
  // A link whose target is missing is named as such before target_ec is looked at.
  if (std::filesystem::is_symlink(own) && target.type() == std::filesystem::file_type::not_found) {
    return "a link to nothing";
  }
  if (target_ec) return "cannot be read: " + target_ec.message();
  // status follows links, so a link to a plain file passes, while directories and other special
  // files do not.
  if (!std::filesystem::is_regular_file(target)) return "not a plain file";
  return {};
}

std::vector<Candidate> look_at_recordings(const std::vector<std::string>& clip_names,
                                          const std::filesystem::path& dir, RecordingCheck check) {
  // Set of the clip names, for a case-sensitive lookup of each file's stem.
  const std::set<std::string, std::less<>> known(clip_names.begin(), clip_names.end());
  std::vector<Candidate> found;
  std::error_code list_ec;
  std::filesystem::directory_iterator it(dir, list_ec);
  // Listing stops at its first error; the entries already seen are kept, and one more verdict
  // names the folder.
  for (; !list_ec && it != std::filesystem::directory_iterator(); it.increment(list_ec)) {
    const std::filesystem::directory_entry& entry = *it;
    Candidate c;
    c.verdict.file = entry.path().filename().string();
    const std::string extension = lower(entry.path().extension().string());
    const std::string stem = entry.path().stem().string();
    if (std::string why = not_a_recording_file(entry); !why.empty()) {
      c.verdict.problem = std::move(why);
    } else if (extension != ".ogg" && extension != ".wav") {
      c.verdict.problem = "not .ogg or .wav";
    } else if (!known.contains(stem)) {
      c.verdict.problem =
          "no clip is named \"" + stem + "\" (`wordpal-pic voice-list` names them all)";
    } else {
      // The clip is set before the file is judged; the last loop clears it if the file turns out
      // unusable.
      c.verdict.clip = stem;
      c.format = extension == ".ogg" ? ClipFormat::OggVorbis : ClipFormat::Wav;
      c.verdict.problem = judge_recording(entry.path(), c.format, check, c.bytes);
    }
    found.push_back(std::move(c));
  }
  if (list_ec) {
    Candidate c;
    c.verdict.file = dir.string();
    c.verdict.problem = "the folder cannot be read: " + list_ec.message();
    found.push_back(std::move(c));
  }
  // Sorting by file name makes the result independent of the order the folder lists its entries
  // in.
  std::sort(found.begin(), found.end(),
            [](const Candidate& a, const Candidate& b) { return a.verdict.file < b.verdict.file; });
  // Two usable recordings of one clip: neither is used, so that which one
  // plays never depends on the folder's order.
  std::map<std::string, int> per_clip;
  // Example: "hello.ogg" and "hello.wav" both pass, so per_clip["hello"] is 2 and both are
  // refused, while a lone "cat.ogg" stays usable.
  for (const Candidate& c : found) {
    if (c.verdict.problem.empty()) ++per_clip[c.verdict.clip];
  }
  for (Candidate& c : found) {
    if (c.verdict.problem.empty() && per_clip[c.verdict.clip] > 1) {
      c.verdict.problem = "another file is a recording of \"" + c.verdict.clip + "\" too";
    }
    // `clip` stays set only on files that are used, as RecordingVerdict promises.
    if (!c.verdict.problem.empty()) c.verdict.clip.clear();
  }
  return found;
}

}  // namespace

std::optional<VoiceBank> VoiceBank::from_pack(std::span<const uint8_t> pack, std::string* error) {
  // This overload copies the span into a buffer that the bank then shares among its clips.
  return from_pack(std::make_shared<const std::vector<uint8_t>>(pack.begin(), pack.end()), error);
}

std::optional<VoiceBank> VoiceBank::from_pack(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                              std::string* error) {
  // A null buffer counts as empty, so it fails the magic check below instead of being
  // dereferenced.
  if (!bytes) bytes = std::make_shared<const std::vector<uint8_t>>();
  const std::span<const uint8_t> pack(*bytes);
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
    // The index must end in a newline; a pack cut short inside its index is refused here.
    if (end == std::string_view::npos) {
      fail(error, "the clip list has no end");
      return std::nullopt;
    }
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // Checked before the line is looked at, so the closing empty line counts too: an index with
    // kMostClips entries or more is refused.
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
    // Each clip belongs to the latest PREFIX line, kept as an index into `prefixes`.
    if (!prefixes.empty()) clip.prefix = prefixes.size() - 1;
    lines.push_back(std::move(clip));
  }
  const std::size_t data_start = at;  // just past the empty line
  const std::size_t data_size = pack.size() - data_start;
  // The offset is checked first so that the subtraction cannot wrap and no addition can overflow.
  // Example: with data_size 100, offset 90 and length 20, 20 > 100 - 90, so the range is outside.
  const auto inside = [data_size](const IndexLine& l) {
    return l.offset <= data_size && l.length <= data_size - l.offset;
  };
  // A prefix may be empty; a clip may not (checked below).
  if (!std::all_of(prefixes.begin(), prefixes.end(), inside)) {
    fail(error, "a shared prefix lies outside the pack");
    return std::nullopt;
  }
  VoiceBank bank;
  for (const auto& [line, prefix] : lines) {
    if (line.length == 0 || !inside(line)) {
      fail(error, "clip " + line.name + " lies outside the pack");
      return std::nullopt;
    }
    Clip clip;
    // Every clip shares ownership of the one buffer; the clip itself records only offsets into it.
    clip.bytes = bytes;
    if (prefix) {
      // Offsets in the index count from the data block; here they become offsets into the whole
      // buffer.
      clip.prefix_offset = data_start + prefixes[*prefix].offset;
      clip.prefix_length = prefixes[*prefix].length;
    }
    clip.offset = data_start + line.offset;
    clip.length = line.length;
    // Headers only: a few pages a clip, and no sample decoded.
    clip.info = clip_info(clip.format, clip.data(), &clip.problem);
    // A duplicate name fails the whole pack, not just that clip.
    if (!bank.clips_.emplace(line.name, clip).second) {
      fail(error, "clip " + line.name + " is listed twice");
      return std::nullopt;
    }
  }
  return bank;
}

ClipBytes VoiceBank::Clip::data() const {
  const std::span<const uint8_t> all(*bytes);
  // A clip with no prefix has prefix_length 0, so its head is an empty span and `rest` is its
  // whole file.
  return ClipBytes(all.subspan(prefix_offset, prefix_length), all.subspan(offset, length));
}

const VoiceBank::Clip* VoiceBank::find(std::string_view name) const {
  // clips_ uses std::less<>, so a string_view finds a clip without building a std::string.
  const auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second;
}

bool VoiceBank::has(std::string_view name) const { return find(name) != nullptr; }

std::vector<std::string> VoiceBank::names() const {
  std::vector<std::string> out;
  // The map is ordered, so the names come out sorted.
  for (const auto& [name, clip] : clips_) out.push_back(name);
  return out;
}

std::vector<std::string> VoiceBank::damaged() const {
  std::vector<std::string> out;
  for (const auto& [name, clip] : clips_) {
    if (!clip.info) out.push_back(name);
  }
  return out;
}

std::optional<VoicePcm> VoiceBank::decode_first(const Clip& clip, const Clip** used,
                                                std::string* problem) {
  // The first decode failure is kept and later ones do not overwrite it, so `problem` can be set
  // even when a clip behind decodes and sound is returned.
  for (const Clip* c = &clip; c != nullptr; c = c->behind.get()) {
    // A clip whose headers did not read was named when it came in.
    if (!c->info) continue;
    std::string why;
    if (auto pcm = decode_clip(c->format, c->data(), &why)) {
      if (used) *used = c;
      return pcm;
    }
    if (problem && problem->empty()) *problem = why;
  }
  return std::nullopt;
}

std::optional<VoicePcm> VoiceBank::decode(std::string_view name, std::string* problem) const {
  const Clip* clip = find(name);
  if (clip == nullptr) return std::nullopt;
  std::string why;
  auto pcm = decode_first(*clip, nullptr, &why);
  // The message is set whenever some clip in the chain failed to decode, even if pcm comes from
  // one behind it.
  if (problem && !why.empty()) *problem = "the clip " + std::string(name) + " " + why;
  return pcm;
}

std::optional<int64_t> VoiceBank::length_us(std::string_view name) const {
  const Clip* clip = find(name);
  if (clip == nullptr || !clip->info) return std::nullopt;
  return clip->info->length_us();
}

std::optional<int64_t> VoiceBank::played_length_us(std::string_view name) const {
  const Clip* clip = find(name);
  if (clip == nullptr) return std::nullopt;
  const Clip* used = nullptr;
  // The whole chain may be decoded to learn which clip plays; decode_first skips clips without
  // headers, so `used->info` is always set here.
  if (!decode_first(*clip, &used, nullptr) || used == nullptr) return std::nullopt;
  return used->info->length_us();
}

std::optional<std::vector<uint8_t>> VoiceBank::file(std::string_view name) const {
  const Clip* clip = find(name);
  if (clip == nullptr) return std::nullopt;
  const ClipBytes data = clip->data();
  // A pack clip's file is rebuilt by copying its prefix and then its rest into one vector.
  std::vector<uint8_t> whole(data.head.begin(), data.head.end());
  whole.insert(whole.end(), data.rest.begin(), data.rest.end());
  return whole;
}

void VoiceBank::replace(const std::string& name, ClipFormat format, std::vector<uint8_t> bytes) {
  // A replacement owns a buffer of its own with offset 0 and no prefix, so data() is the whole
  // file.
  auto owned = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  Clip clip;
  clip.format = format;
  clip.length = owned->size();
  clip.bytes = std::move(owned);
  clip.info = clip_info(clip.format, clip.data(), &clip.problem);
  if (const auto it = clips_.find(name); it != clips_.end()) {
    // The previous clip moves behind the new one, so replacing a name twice leaves a chain of
    // three.
    clip.behind = std::make_shared<const Clip>(std::move(it->second));
  }
  clips_[name] = std::move(clip);
}

std::vector<std::string> VoiceBank::fall_back_to(const VoiceBank& built_in) {
  std::vector<std::string> damaged;
  // Only names already in this bank are visited; clips found only in `built_in` are not added.
  for (auto& [name, clip] : clips_) {
    const Clip* theirs = built_in.find(name);
    // A name is reported as damaged even when the built-in clip then takes its place.
    if (!clip.info) damaged.push_back(name);
    if (theirs == nullptr || !theirs->info) continue;
    if (!clip.info) {
      // A damaged clip becomes a copy of the built-in clip, including whatever stands behind that
      // one.
      clip = *theirs;
    } else {
      // A sound clip gets the built-in clip behind it, in place of whatever stood behind it
      // before.
      clip.behind = std::make_shared<const Clip>(*theirs);
    }
  }
  return damaged;
}

std::vector<RecordingVerdict> check_recordings(const std::vector<std::string>& clip_names,
                                               const std::filesystem::path& dir,
                                               RecordingCheck check) {
  std::vector<RecordingVerdict> verdicts;
  // The bytes of each candidate are dropped; only the verdicts are returned.
  for (Candidate& c : look_at_recordings(clip_names, dir, check))
    verdicts.push_back(std::move(c.verdict));
  return verdicts;
}

std::vector<RecordingVerdict> add_recordings(VoiceBank& bank, const std::filesystem::path& dir) {
  std::vector<RecordingVerdict> verdicts;
  // Only clips already in the bank can be replaced, and files are judged by their headers only,
  // with nothing decoded.
  for (Candidate& c : look_at_recordings(bank.names(), dir, RecordingCheck::Headers)) {
    if (c.verdict.problem.empty()) bank.replace(c.verdict.clip, c.format, std::move(c.bytes));
    verdicts.push_back(std::move(c.verdict));
  }
  return verdicts;
}

}  // namespace wordpal::host_common
