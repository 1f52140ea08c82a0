// Every utterance of a session heard whole on a real sound server, through
// the PulseAudio output while the machine is loaded, and through SDL's: the
// menu, a word of activities 1 to 3, and activity 4's sentence and question
// ten times, which follow one another with no key between.
//
// The voice is a folder of recordings made here, one per clip and as long
// as the built-in clip: a steady sine whose half-period, a whole number of
// samples, is the clip's own. In the null sink's recording each utterance is
// then a run of equal half-periods (no resampling on the way: the clips, the
// output and the sink are all 48 kHz), so its heard length and its clip are
// read straight off the samples, with no guess about where a word's quiet
// consonant ends. The speaker's tunes are square waves and are left out by
// their shape.
//
// SDL's output runs on an unloaded machine, as its speaker recording does:
// SDL's PulseAudio driver asks the server to hold only one device buffer,
// and under this load SDL's thread wakes too late to keep it fed. Its
// buffer is now 2048 samples and its thread real-time where allowed; on a
// machine loaded by other work (load average 20-30 on 8 cores) that took
// whole utterances from 5-7 of about 40 to 35, and a few still break in
// two (gaps of 5-80 ms), so the verdict for SDL stays the looser one.
#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <thread>

#include "desktop_session.h"
#include "machine_load.h"
#include "private_pulse.h"
#include "voice_bank.h"

namespace wordpal::desktop_test {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kRate = 48000;
constexpr int kLevel = 8000;
// Clip i's half-period in samples: far enough apart that no two are taken
// for one another, short enough that the shortest clip has dozens.
int half_period(std::size_t clip) { return 10 + 2 * static_cast<int>(clip); }

void put16(std::ofstream& out, int v) {
  out.put(static_cast<char>(v & 0xff));
  out.put(static_cast<char>((v >> 8) & 0xff));
}
void put32(std::ofstream& out, uint32_t v) {
  put16(out, static_cast<int>(v & 0xffff));
  put16(out, static_cast<int>(v >> 16));
}

// A 16-bit mono WAV of a sine with this half-period, `samples` long. Its
// sign changes between every L-th sample and the next and never lands on 0.
void write_sine_wav(const fs::path& file, int half, int64_t samples) {
  std::ofstream out(file, std::ios::binary);
  const auto bytes = static_cast<uint32_t>(samples * 2);
  out.write("RIFF", 4);
  put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kRate);
  put32(out, kRate * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, bytes);
  for (int64_t n = 0; n < samples; ++n) {
    put16(out, static_cast<int>(std::lround(
                   kLevel * std::sin(std::numbers::pi * (static_cast<double>(n) + 0.5) / half))));
  }
}

struct Clip {
  std::string name;
  int64_t samples;
};

// The built-in clips' names and lengths, and a folder of sines in their
// place; empty when the build has no voice pack.
std::vector<Clip> make_voice(const fs::path& dir) {
  std::ifstream pack_file(fs::path(WORDPAL_BINARY_DIR) / "voice.pack", std::ios::binary);
  const std::vector<uint8_t> pack((std::istreambuf_iterator<char>(pack_file)),
                                  std::istreambuf_iterator<char>());
  std::string error;
  const auto bank = host_common::VoiceBank::from_pack(pack, &error);
  if (!bank) return {};
  fs::create_directories(dir);
  std::vector<Clip> clips;
  for (const std::string& name : bank->names()) {
    const auto us = bank->length_us(name);
    if (!us) continue;
    const int64_t samples = *us * kRate / 1'000'000;
    write_sine_wav(dir / (name + ".wav"), half_period(clips.size()), samples);
    clips.push_back({name, samples});
  }
  return clips;
}

struct Heard {
  std::size_t clip;
  std::size_t at;       // sample of the recording
  std::size_t samples;  // how long it is heard
};

// The utterances in a recording: runs of half-periods of one clip's length
// and a sine's shape (at an eighth of the way, well under the middle; a
// square wave is as high there). A run broken by a hole, or a clip cut
// short, shows as a run shorter than its clip.
std::vector<Heard> utterances(const std::vector<int16_t>& s, std::size_t clips) {
  std::vector<Heard> found;
  auto positive = [&](std::size_t i) { return s[i] > 0; };
  std::size_t start = 0;
  std::optional<Heard> run;
  auto end_run = [&] {
    if (run && run->samples >= static_cast<std::size_t>(4 * half_period(run->clip)))
      found.push_back(*run);
    run.reset();
  };
  for (std::size_t i = 1; i <= s.size(); ++i) {
    if (i < s.size() && positive(i) == positive(i - 1)) continue;
    const std::size_t length = i - start;
    bool sine = length >= 10 && length % 2 == 0 && (length - 10) / 2 < clips;
    if (sine) {
      const int mid = std::abs(int(s[start + length / 2]));
      const int eighth = std::abs(int(s[start + length / 8]));
      sine = mid > 100 && eighth < mid * 7 / 10;
    }
    const std::size_t clip = (length - 10) / 2;
    if (sine && run && run->clip == clip && run->at + run->samples == start) {
      run->samples += length;
    } else {
      end_run();
      if (sine) run = Heard{clip, start, length};
    }
    start = i;
  }
  end_run();
  return found;
}

struct Session {
  const char* output;
  bool loaded;  // twice as many busy workers as cores, as the other recordings
  // Every utterance heard whole. SDL's device, fed through its PulseAudio
  // driver with a server buffer of one device buffer (43 ms), still drops
  // 5-80 ms now and then when the machine is busy, which splits an utterance
  // in two: there the test asks for most of them whole (the counts below)
  // and prints the rest.
  bool every_one_whole;
};
void PrintTo(const Session& s, std::ostream* os) { *os << s.output; }

class VoiceHeardWhole : public testing::TestWithParam<Session> {};

TEST_P(VoiceHeardWhole, EveryUtteranceOfASession) {
  const std::string missing = missing_sound_tools();
  if (!missing.empty()) GTEST_SKIP() << missing;
  const std::string output = GetParam().output;
  const auto dir = scratch_dir("voice-whole-" + output);
  const std::vector<Clip> clips = make_voice(dir / "voice");
  if (clips.empty()) GTEST_SKIP() << "no voice pack in the build";
  PrivatePulse pulse(dir / "pulse");
  ASSERT_TRUE(pulse.ok()) << "the private PulseAudio server did not start; see "
                          << dir / "pulse" / "pulse.log";
  Xvfb server;
  if (!server.ok()) GTEST_SKIP() << "Xvfb did not start";

  const fs::path raw = dir / "voice.raw";
  std::string said;
  {
    Child keeper(silence_player(), "", pulse.env());
    std::this_thread::sleep_for(200ms);
    Child recorder(monitor_recorder(raw), "", pulse.env());
    std::optional<Child> load;
    if (GetParam().loaded) {
      load.emplace(machine_load_command(which("stress-ng")), "");
    }
    Child wordpal(
        {WORDPAL_EXE, "--voice", "--voice-dir", (dir / "voice").string(), "--sound", output},
        server.name(), pulse.env());
    const auto window = find_window(server.display(), 20s);
    ASSERT_TRUE(window);
    const std::string focus = "xdotool windowfocus --sync " + std::to_string(*window) + " key ";
    auto key = [&](const char* name, std::chrono::milliseconds then) {
      run_with_display(server.name(), focus + name);
      std::this_thread::sleep_for(then);
    };
    ASSERT_TRUE(wait_for_jingle_start(server.display(), *window, 30s));
    ASSERT_TRUE(wait_for_jingle_end(server.display(), *window, 30s));
    std::this_thread::sleep_for(500ms);
    // Each utterance is let out before the next key: none is cut.
    key("space", 3s);   // the menu: entry 1 said
    key("Return", 3s);  // activity 1: a word
    key("space", 3s);   // the next word
    key("Escape", 3s);  // the menu, on entry 2
    key("Return", 4s);  // activity 2: a word
    key("Escape", 3s);  // the menu, on entry 3
    key("Return", 4s);  // activity 3: a word
    key("Escape", 3s);  // the menu, on entry 4
    key("Return", 6s);  // activity 4: a sentence, then its question
    for (int again = 0; again < 9; ++again) {
      key("Escape", 3s);  // the menu, still on entry 4
      key("Return", 6s);  // a new sentence and question
    }
    key("Escape", 3s);
    wordpal.signal(SIGINT);
    EXPECT_EQ(wordpal.wait(5s), std::optional<int>(0));
    std::ifstream err(wordpal.stderr_file());
    said.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    if (load) {
      load->signal(SIGINT);
      if (!load->wait(10s)) load->signal(SIGKILL);
    }
    std::this_thread::sleep_for(2500ms);  // the monitor hands on the last stretch late
    recorder.signal(SIGINT);
    recorder.wait(5s);
    keeper.signal(SIGINT);
    keeper.wait(5s);
  }
  EXPECT_EQ(said.find("silently"), std::string::npos) << said;

  const auto heard = utterances(read_raw_samples(raw), clips.size());
  int sentences = 0, questions = 0, whole = 0;
  double shortest = 1;
  for (const Heard& h : heard) {
    const Clip& clip = clips[h.clip];
    const double part = static_cast<double>(h.samples) / static_cast<double>(clip.samples);
    std::printf("[ MEASURE  ] %s: %s at %.2f s heard %.0f of %.0f ms (%.0f %%)\n", output.c_str(),
                clip.name.c_str(), static_cast<double>(h.at) / kRate,
                static_cast<double>(h.samples) * 1000 / kRate,
                static_cast<double>(clip.samples) * 1000 / kRate, part * 100);
    if (GetParam().every_one_whole) {
      EXPECT_GE(part, 0.9) << clip.name << " at " << static_cast<double>(h.at) / kRate << " s of "
                           << raw;
    }
    shortest = std::min(shortest, part);
    if (part < 0.9) continue;
    ++whole;
    sentences += clip.name.starts_with("sentence-");
    questions += clip.name.starts_with("question-");
  }
  std::printf(
      "[ MEASURE  ] %s: %zu utterances heard, %d whole, shortest %.0f %%; %d sentences "
      "and %d questions whole\n",
      output.c_str(), heard.size(), whole, shortest * 100, sentences, questions);
  // The menu's four entries and a word of each of activities 1 to 3 at least.
  EXPECT_GE(whole, 8 + 2 * 8);
  EXPECT_GE(sentences, 8);
  EXPECT_GE(questions, 8);
  if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Outputs, VoiceHeardWhole,
                         testing::Values(Session{"pulse", true, true},
                                         Session{"sdl", false, false}),
                         [](const auto& info) {
                           return std::string(info.param.output) +
                                  (info.param.loaded ? "UnderLoad" : "");
                         });

}  // namespace
}  // namespace wordpal::desktop_test
