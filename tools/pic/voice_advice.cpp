/*
 * Backs the voice commands. It finds and reads the program's voice.pack, lists the pack's clips
 * with their texts, and measures the bank's median loudness. It compares a parent's recording with
 * that loudness and matches file names that differ from a clip only in case. The loudness and
 * silence figures come from voice_measure. read_voice_pack throws PicError on failure; the other
 * lookups return nothing instead.
 */
#include "voice_advice.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include "file_io.h"
#include "pic_error.h"
#include "utterance_texts.h"
#include "voice_measure.h"

namespace pic {
namespace {

using wordpal::host_common::VoiceBank;
using wordpal::host_common::VoicePcm;

// A recording this far from the bank's loudness stands out: a child hears
// one word shouted or whispered among the rest.
constexpr double kMostLoudnessLu = 6.0;
// Silence at a recording's start delays every word it says by as much.
constexpr int64_t kMostLeadingSilenceUs = 300'000;
// A recording's sound begins at the first sample this far under its own
// loudness (the bank's tools use a fixed -45 dBFS, 30 dB under its clips;
// a parent's recording may be at any level).
constexpr double kSoundBelowLu = 30.0;
// Far larger than any bank (about 1 MB); a bigger file is no pack.
constexpr std::size_t kLargestPackBytes = 64u << 20;

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string one_decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// Reads the /proc/self/exe link, which exists on Linux; any error gives nothing.
std::optional<std::filesystem::path> this_executable_dir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return exe.parent_path();
}

}  // namespace

std::optional<std::filesystem::path> program_voice_pack() {
  const auto dir = this_executable_dir();
  if (!dir) return std::nullopt;
  // Checks beside the executable first, so a build tree's pack wins over an installed one;
  // lexically_normal folds the ".." away.
  for (const auto& candidate :
       {*dir / "voice.pack", *dir / ".." / "share" / "wordpal" / "voice.pack"}) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate.lexically_normal();
  }
  return std::nullopt;
}

VoiceBank read_voice_pack(const std::filesystem::path& pack) {
  const std::vector<uint8_t> bytes = read_bytes(pack, kLargestPackBytes, "the largest voice pack");
  std::string error;
  auto bank = VoiceBank::from_pack(bytes, &error);
  if (!bank) throw PicError(pack.string() + ": " + error);
  return std::move(*bank);
}

void voice_list(const VoiceBank& bank, std::ostream& out) {
  out << "# Every clip WordPal says, NAME<TAB>TEXT. Record each you want in your\n"
         "# own voice as NAME.wav or NAME.ogg (the name in lower case, as here), put\n"
         "# them in one folder, check it with `wordpal-pic voice-check DIR` and start\n"
         "# `wordpal --voice --voice-dir DIR`.\n";
  // Every bank clip starts as not yet printed; the map keeps names sorted, which is the order the
  // leftovers are printed in.
  std::map<std::string, bool> listed;
  for (const std::string& name : bank.names()) listed[name] = false;
  for (const wordpal::Utterance& u : wordpal::all_utterances(wordpal::built_in_vocabulary())) {
    const auto it = listed.find(u.name);
    // Skips utterances the bank lacks and names already printed, so each clip appears once, at its
    // first place in the program's order.
    if (it == listed.end() || it->second) continue;
    it->second = true;
    out << u.name << '\t' << u.text << '\n';
  }
  for (const auto& [name, done] : listed) {
    if (!done) out << name << '\t' << '\n';
  }
}

std::optional<double> bank_loudness(const VoiceBank& bank) {
  std::vector<double> levels;
  for (const std::string& name : bank.names()) {
    const auto pcm = bank.decode(name);
    // Clips that fail to decode or measure as silence (-infinity) are left out of the median.
    if (!pcm) continue;
    const double lufs = integrated_loudness(pcm->samples, pcm->rate);
    if (std::isfinite(lufs)) levels.push_back(lufs);
  }
  if (levels.empty()) return std::nullopt;
  // For an even count this takes the upper of the two middle values: with four levels it is the
  // third smallest.
  const auto middle = levels.begin() + static_cast<std::ptrdiff_t>(levels.size() / 2);
  std::nth_element(levels.begin(), middle, levels.end());
  return *middle;
}

std::vector<std::string> recording_warnings(const VoicePcm& recording,
                                            std::optional<double> bank_lufs) {
  std::vector<std::string> warnings;
  const double lufs = integrated_loudness(recording.samples, recording.rate);
  // A recording at -30 LUFS against a bank at -20 is 10 LU off, reported as "10.0 LU quieter" and
  // asked to be louder; 6 LU or less passes.
  if (bank_lufs && std::isfinite(lufs) && std::abs(lufs - *bank_lufs) > kMostLoudnessLu) {
    const double off = lufs - *bank_lufs;
    warnings.push_back(one_decimal(std::abs(off)) + " LU " + (off < 0 ? "quieter" : "louder") +
                       " than the built-in voice (" + one_decimal(lufs) + " LUFS against " +
                       one_decimal(*bank_lufs) + "): record it " + (off < 0 ? "louder" : "softer") +
                       ", within 6 LU");
  }
  // The threshold comes from the recording's own loudness, not the bank's, so a quiet but clean
  // recording is not taken as all silence; a silent one gets threshold 1.
  const int64_t lead =
      leading_silence_us(recording.samples, recording.rate, sound_threshold(lufs, kSoundBelowLu));
  if (lead > kMostLeadingSilenceUs) {
    warnings.push_back(one_decimal(static_cast<double>(lead) / 1e6) +
                       " s of silence before the first sound: cut it to under 0.3 s, or the "
                       "word comes late");
  }
  return warnings;
}

std::optional<std::string> clip_named_but_for_case(std::string_view file,
                                                   std::span<const std::string> clip_names) {
  const std::filesystem::path path{std::string(file)};
  const std::string stem = path.stem().string();
  const std::string wanted = lower(stem);
  // A stem already in lower case is either a clip's name or not one, never a case mistake, so it
  // gives nothing.
  if (wanted == stem) return std::nullopt;
  // "Word-Fan.wav" gives stem "Word-Fan", looked up as "word-fan"; the extension is not checked
  // here.
  const auto it = std::find(clip_names.begin(), clip_names.end(), wanted);
  if (it == clip_names.end()) return std::nullopt;
  return *it;
}

}  // namespace pic
