// `pic voice-check DIR` beyond used or not used: a recording that will sound
// wrong beside the built-in voice (too quiet or loud, a late start), a name
// right but for its case, and how much of the voice is still the built-in one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "voice_bank.h"

namespace {

namespace fs = std::filesystem;
using wordpal::host_common::ClipFormat;
using wordpal::host_common::VoicePcm;

std::string slurp(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A clip of the built-in voice, decoded: a real word, at the bank's level.
VoicePcm bank_clip(const std::string& name) {
  // The clip is read from the source tree's data/voice folder as NAME.ogg, so each row below names
  // a clip that must exist there.
  std::ifstream in(fs::path(WORDPAL_SOURCE_DIR) / "data/voice" / (name + ".ogg"), std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  // If decoding fails, an empty VoicePcm is returned, and the test then stops at its empty-samples
  // check with that row's file name.
  auto pcm = wordpal::host_common::decode_clip(ClipFormat::OggVorbis, bytes);
  return pcm ? *pcm : VoicePcm{};
}

// Writes a mono 16-bit PCM WAV with the plain 44-byte header, so voice-check reads each recording
// as an ordinary file.
void write_wav(const fs::path& path, const VoicePcm& pcm) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  // Two bytes per sample: for example, 16000 samples give 32000 data bytes.
  const auto data = static_cast<uint32_t>(pcm.samples.size() * 2);
  out << "RIFF";
  // The RIFF size counts what follows this field: the 36 remaining header bytes plus the data.
  u32(36 + data);
  out << "WAVEfmt ";
  u32(16);
  // Format tag 1 (integer PCM), then one channel.
  u16(1);
  u16(1);
  u32(static_cast<uint32_t>(pcm.rate));
  // Byte rate and block align follow from mono 16-bit: rate times 2, and 2 bytes per frame.
  u32(static_cast<uint32_t>(pcm.rate) * 2);
  u16(2);
  u16(16);
  out << "data";
  u32(data);
  out.write(reinterpret_cast<const char*>(pcm.samples.data()), data);
}

// Decibels become a linear gain, so -40 dB is 0.01 and +10 dB is about 3.16; the clamp makes loud
// samples saturate at the int16 limits instead of wrapping.
VoicePcm scaled(VoicePcm pcm, double db) {
  const double gain = std::pow(10.0, db / 20.0);
  for (int16_t& s : pcm.samples) {
    s = static_cast<int16_t>(std::clamp(std::lround(s * gain), -32768L, 32767L));
  }
  return pcm;
}

// `seconds` of a steady hiss `db` under full scale (or digital silence), then the clip.
VoicePcm after_quiet(VoicePcm pcm, double seconds, std::optional<double> hiss_db) {
  // The lead length is in samples: for example, 1.5 s at 16000 Hz is 24000 samples.
  std::vector<int16_t> lead(static_cast<std::size_t>(seconds * pcm.rate));
  // With no level given, the amplitude is 0, which is digital silence. At -65 dB it is 32767 ×
  // 10^-3.25, about 18.
  const auto hiss = hiss_db ? static_cast<int16_t>(32767 * std::pow(10.0, *hiss_db / 20.0)) : 0;
  // The sign flips by residue of i*7919 mod 13 (6 of 13 residues positive), giving a steady hiss
  // at one level rather than a tone.
  for (std::size_t i = 0; i < lead.size(); ++i) lead[i] = (i * 7919 % 13 < 6) ? hiss : -hiss;
  // The lead is put before the clip, so the first sound starts exactly `seconds` later.
  pcm.samples.insert(pcm.samples.begin(), lead.begin(), lead.end());
  return pcm;
}

struct Row {
  const char* file;
  std::function<VoicePcm()> make;
  // In the check below, an empty string means the file's name must not appear on standard error at
  // all.
  const char* says;  // on standard error about this file; "" for nothing at all
};

TEST(VoiceCheck, WarnsOfWhatWillSoundWrongBesideTheBuiltInVoice) {
  // -5 dB and a 0.25 s lead draw no warning, while -8, -40 and +10 dB, 1.5 s of silence, and 1.0 s
  // of -65 dB hiss do; the hiss counts as silence. Only the loudness of sentence-dog matters, so
  // it uses another clip's audio.
  const Row rows[] = {
      {"word-fan.wav", [] { return bank_clip("word-fan"); }, ""},
      {"word-cake.wav", [] { return scaled(bank_clip("word-cake"), -5); }, ""},
      {"word-cat.wav", [] { return scaled(bank_clip("word-cat"), -40); },
       "word-cat.wav: used, but 40.0 LU quieter than the built-in voice"},
      {"word-dog.wav", [] { return scaled(bank_clip("word-dog"), -8); }, "LU quieter"},
      {"sentence-dog.wav", [] { return scaled(bank_clip("word-drum"), 10); },
       "sentence-dog.wav: used, but"},
      {"word-egg.wav", [] { return after_quiet(bank_clip("word-egg"), 1.5, std::nullopt); },
       "word-egg.wav: used, but 1.5 s of silence before the first sound"},
      {"word-boy.wav", [] { return after_quiet(bank_clip("word-boy"), 0.25, std::nullopt); }, ""},
      {"word-sun.wav", [] { return after_quiet(bank_clip("word-sun"), 1.0, -65.0); },
       "word-sun.wav: used, but 1.0 s of silence before the first sound"},
      {"Word-Fox.wav", [] { return bank_clip("word-fox"); },
       "Word-Fox.wav: not used: no clip is named \"Word-Fox\" (`wordpal-pic voice-list` names them all); the "
       "clip is \"word-fox\", in lower case: call the file word-fox.wav"},
      {"word-TV.WAV", [] { return bank_clip("word-tv"); }, "call the file word-tv.WAV"},
  };
  // The process id keeps concurrent runs apart, and remove_all clears anything left from an
  // earlier run.
  const fs::path dir =
      fs::temp_directory_path() / ("wordpal-voice-advice-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const fs::path rec = dir / "recordings";
  fs::create_directories(rec);
  for (const Row& row : rows) {
    const VoicePcm pcm = row.make();
    ASSERT_FALSE(pcm.samples.empty()) << row.file;
    write_wav(rec / row.file, pcm);
  }
  const std::string command = std::string(WORDPAL_PIC) + " voice-check " + rec.string() + " > " +
                              (dir / "out").string() + " 2> " + (dir / "err").string();
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  // Exit status 1 is expected because the two case-mismatched names are not used.
  EXPECT_EQ(WEXITSTATUS(status), 1) << "two files are not used";
  const std::string out = slurp(dir / "out"), err = slurp(dir / "err");
  for (const Row& row : rows) {
    if (*row.says == '\0') {
      EXPECT_EQ(err.find(row.file), std::string::npos) << row.file << " is fine:\n" << err;
    } else {
      EXPECT_NE(err.find(row.says), std::string::npos) << row.says << "\nin:\n" << err;
    }
  }
  // "louder" for the one made louder, "record it louder" for the quiet ones.
  EXPECT_NE(err.find("LU louder than the built-in voice"), std::string::npos) << err;
  EXPECT_EQ(err.find("loudness not compared"), std::string::npos) << "the build's pack is found";
  // Ten files with two unused leaves 8, and 207 clips minus 8 recorded leaves 199.
  EXPECT_NE(out.find("8 of 10 files used; 207 clips in all\n8 clips recorded, 199 still the "
                     "built-in voice\n"),
            std::string::npos)
      << out;
  fs::remove_all(dir);
}

TEST(VoiceList, NamesEveryClipWithItsText) {
  const fs::path dir =
      fs::temp_directory_path() / ("wordpal-voice-list-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The bank the program uses (build/voice.pack beside build/pic), then one named.
  for (const std::string& pack :
       {std::string(), " " + std::string(WORDPAL_BINARY_DIR) + "/voice.pack"}) {
    const std::string command = std::string(WORDPAL_PIC) + " voice-list" + pack + " > " +
                                (dir / "out").string() + " 2> " + (dir / "err").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << slurp(dir / "err");
    const std::string out = slurp(dir / "out");
    int clips = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      // Non-empty lines that do not start with '#' each count as one clip.
      if (!line.empty() && line[0] != '#') ++clips;
    }
    EXPECT_EQ(clips, 207) << "every clip of the bank";
    // The leading newline anchors each match to the start of a line. The tab separates name from
    // text, and menu-door checks only its name.
    for (const char* line : {"\nmenu-door\t", "\nword-candle\tcandle\n",
                             "\nquestion-cake\tIs the cake big?\n", "\nword-tv\tTV\n"}) {
      EXPECT_NE(out.find(line), std::string::npos) << line << " in\n" << out.substr(0, 600);
    }
  }
  // README.md is not a pack, so voice-list must exit with 1 and name the file in its error.
  const std::string bad = std::string(WORDPAL_PIC) + " voice-list " + WORDPAL_SOURCE_DIR +
                          "/README.md > /dev/null 2> " + (dir / "err").string();
  const int status = std::system(bad.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(slurp(dir / "err").find("README.md: "), std::string::npos) << slurp(dir / "err");
  fs::remove_all(dir);
}

}  // namespace
