// The speaker on a real sound server while the machine is oversubscribed: a
// PulseAudio server of the test's own (a null sink, on a private runtime
// directory and socket) records what the real binary plays, and each of ten
// start-up jingles, one after another in one recording, must come out whole,
// with no gap and no note out of place. Then the same with the voice on: each
// jingle followed by the menu's first entry said, cut by a Space that says the
// second; each jingle must come out whole there too, each entry sample for
// sample as the mixer renders it (no dropout, no start cut short), and the
// cut with no sample step larger than the clips' own (no click). Under this
// load a write that replaces sound already sent reaches the server late; the
// output places its changes ahead by the round trips it times, so that none
// lands after its place.
//
// Each run waits for the window to show the jingle's start and end rather
// than for a fixed time: a machine loaded beyond the test's own load starts
// the program late, and a fixed wait then cut the jingle short.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <iterator>
#include <thread>

#include "cga_colours.h"
#include "desktop_session.h"
#include "machine_load.h"
#include "jingle_check.h"
#include "mixer.h"
#include "private_pulse.h"
#include "voice_bank.h"

namespace wordpal::desktop_test {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

#ifdef WORDPAL_SANITIZED
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif

// The machine's load (machine_load.h), at the default nice level: lighter
// loads hide late wake-ups.
class Oversubscribed {
 public:
  Oversubscribed() : load_(machine_load_command(which("stress-ng")), "") {}
  ~Oversubscribed() {
    load_.signal(SIGINT);  // stress-ng stops its workers itself
    if (!load_.wait(10s)) load_.signal(SIGKILL);
  }

 private:
  Child load_;
};

std::size_t first_loud(const std::vector<int16_t>& s, std::size_t from) {
  while (from < s.size() && std::abs(int(s[from])) < 300) ++from;
  return from;
}

// The first sample from `from` on that begins 400 ms of quiet (longer than
// any pause inside an entry, shorter than a run's start): where one run's
// sound has ended, whatever went wrong inside it.
std::size_t quiet_stretch(const std::vector<int16_t>& s, std::size_t from) {
  for (std::size_t quiet = 0; from < s.size(); ++from) {
    quiet = std::abs(int(s[from])) < 300 ? quiet + 1 : 0;
    if (quiet == 48 * 400) return from + 1 - quiet;
  }
  return s.size();
}

// Waits for the jingle as the window shows it: its first note, then its
// end, with a glance only every so often in between (screenshots cost the
// machine too). A note's tail is let out before the caller goes on.
bool played_out(const Xvfb& server, Window window) {
  if (!wait_for_jingle_start(server.display(), window, 30s)) return false;
  std::this_thread::sleep_for(4500ms);
  // The logo's light grey background, below the logo, stays until the last
  // note has played.
  const auto logo_gone = [](const Image& image) {
    return image.width > 0 && screen_pixel(image, 4, 196) != cga_colour(7);
  };
  if (!wait_until_shown(server.display(), window, logo_gone, 30s)) return false;
  std::this_thread::sleep_for(300ms);
  return true;
}

// What a private server's sink plays, recorded from its monitor (48 kHz,
// mono, 16-bit) while a silent player keeps the sink running.
class MonitorRecording {
 public:
  MonitorRecording(const PrivatePulse& pulse, fs::path raw)
      : raw_(std::move(raw)), keeper_(silence_player(), "", pulse.env()) {
    std::this_thread::sleep_for(200ms);
    recorder_.emplace(
        std::vector<std::string>{which("parec"), "--raw", "--rate=48000", "--channels=1",
                                 "--format=s16le", "--latency-msec=10", raw_.string()},
        "", pulse.env());
  }
  const fs::path& file() const { return raw_; }
  // Stops, and gives the samples. The monitor hands on the last second
  // late, so it is let run a little first.
  std::vector<int16_t> stop() {
    std::this_thread::sleep_for(2500ms);
    recorder_->signal(SIGINT);
    recorder_->wait(5s);
    keeper_.signal(SIGINT);
    keeper_.wait(5s);
    return read_raw_samples(raw_);
  }

 private:
  fs::path raw_;
  Child keeper_;
  std::optional<Child> recorder_;
};

// Ends a run of the program with Ctrl-C, expecting status 0 and no word of
// sound gone silent; what it said on standard error.
std::string closed_run(Child& wordpal, int run) {
  wordpal.signal(SIGINT);
  EXPECT_EQ(wordpal.wait(5s), std::optional<int>(0)) << "run " << run;
  std::ifstream err(wordpal.stderr_file());
  const std::string said((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_EQ(said.find("silently"), std::string::npos) << said;
  return said;
}

// A failure means a jingle came out of a real sound server with a gap or a note out of place under
// load: the output's timing, which must hold on a busy machine.
TEST(SoundServer, TenJinglesUnderLoadComeOutWhole) {
  const std::string missing = missing_sound_tools();
  if (!missing.empty()) GTEST_SKIP() << missing;
  const auto dir = scratch_dir("sound-server");
  PrivatePulse pulse(dir / "pulse");
  ASSERT_TRUE(pulse.ok()) << "the private PulseAudio server did not start; see "
                          << dir / "pulse" / "pulse.log";
  Xvfb server;
  if (!server.ok()) GTEST_SKIP() << "Xvfb did not start";

  MonitorRecording recording(pulse, dir / "jingles.raw");
  std::vector<std::string> said_by_run;  // each run's standard error
  {
    // The sanitizer build plays the same jingles on a quiet machine: its
    // instrumentation makes the program several times slower, so a note late
    // there tells nothing about the program people run, which is the one the
    // load is for.
    std::optional<Oversubscribed> load;
    if (!kSanitizedBuild) load.emplace();
    // The monitor's recording lags the sink by a second or two at first and
    // loses that stretch: the first jingle comes after it.
    std::this_thread::sleep_for(2500ms);
    for (int run = 0; run < 10; ++run) {
      Child wordpal({WORDPAL_EXE}, server.name(), pulse.env());
      const auto window = find_window(server.display(), 20s);
      ASSERT_TRUE(window) << "run " << run;
      ASSERT_TRUE(played_out(server, *window)) << "run " << run << ": no jingle shown";
      said_by_run.push_back(closed_run(wordpal, run));
    }
  }
  const auto samples = recording.stop();
  std::size_t from = 0;
  int whole = 0;
  for (int run = 0; run < 10; ++run) {
    const std::size_t onset = first_loud(samples, from);
    ASSERT_LT(onset, samples.size()) << "jingle " << run << " not heard";
    const std::vector<int16_t> one(samples.begin() + onset,
                                   samples.begin() + std::min(samples.size(), onset + 6 * 48000));
    const auto faults = jingle_faults(one);
    std::string lines;
    for (const auto& f : faults) lines += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << "jingle " << run << " at " << double(onset) / 48000 << " s of "
                                << recording.file() << ":" << lines
                                << "\nwordpal said: " << said_by_run[run];
    whole += faults.empty() ? 1 : 0;
    from = onset + 5150 * 48 + 48000 / 2;
  }
  EXPECT_EQ(whole, 10);
  if (!HasFailure()) fs::remove_all(dir);  // kept to listen to when it fails
}

// A clip as the mixer renders it alone from timeline position 0: what the
// null sink records from where the output placed it, sample for sample.
std::vector<int16_t> rendered_clip(const host_common::VoiceBank& bank, const std::string& name) {
  auto pcm = bank.decode(name);
  if (!pcm) return {};
  const auto count = static_cast<int64_t>(pcm->samples.size()) * 48000 / pcm->rate + 1;
  host_common::Mixer mixer(48000);
  mixer.say({std::make_shared<const std::vector<int16_t>>(std::move(pcm->samples)), pcm->rate}, 0);
  std::vector<int16_t> out(static_cast<std::size_t>(count));
  mixer.render(out);
  return out;
}

int largest_step(const std::vector<int16_t>& s, std::size_t from, std::size_t to) {
  int step = 0;
  for (std::size_t i = from + 1; i < std::min(to, s.size()); ++i)
    step = std::max(step, std::abs(s[i] - s[i - 1]));
  return step;
}

// Samples of `clip` from `from` on that differ from the recording placed at
// `at` by more than a rounding.
int64_t differing(const std::vector<int16_t>& rec, std::size_t at, const std::vector<int16_t>& clip,
                  std::size_t from) {
  int64_t n = 0;
  for (std::size_t j = from; j < clip.size(); ++j) {
    if (at + j >= rec.size() || std::abs(rec[at + j] - clip[j]) > 2) ++n;
  }
  return n;
}

// The place of `clip` in `rec` between `from` and `to` (first candidates
// first) where its first 20 ms of sound match best.
std::size_t best_place(const std::vector<int16_t>& rec, const std::vector<int16_t>& clip,
                       std::size_t from, std::size_t to) {
  const std::size_t onset = first_loud(clip, 0);
  std::size_t best = from;
  int64_t best_sum = INT64_MAX;
  for (std::size_t at = from; at < to && at + onset + 960 < rec.size(); ++at) {
    int64_t sum = 0;
    for (std::size_t j = onset; j < onset + 960 && sum < best_sum; ++j)
      sum += std::abs(rec[at + j] - clip[j]);
    if (sum < best_sum) best_sum = sum, best = at;
  }
  return best;
}

// A failure means a jingle, an utterance or the cut between two came out otherwise than rendered
// under load: a change reached the server after its place.
TEST(SoundServer, VoiceAfterTenJinglesUnderLoad) {
  const std::string missing = missing_sound_tools();
  if (!missing.empty()) GTEST_SKIP() << missing;
  std::ifstream pack_file(fs::path(WORDPAL_BINARY_DIR) / "voice.pack", std::ios::binary);
  const std::vector<uint8_t> pack((std::istreambuf_iterator<char>(pack_file)),
                                  std::istreambuf_iterator<char>());
  std::string error;
  const auto bank = host_common::VoiceBank::from_pack(pack, &error);
  if (!bank) GTEST_SKIP() << "no voice pack in the build: " << error;
  const auto first = rendered_clip(*bank, "menu-1");
  const auto second = rendered_clip(*bank, "menu-2");
  ASSERT_FALSE(first.empty() || second.empty());
  const int clip_step =
      std::max(largest_step(first, 0, first.size()), largest_step(second, 0, second.size()));

  const auto dir = scratch_dir("voice-server");
  PrivatePulse pulse(dir / "pulse");
  ASSERT_TRUE(pulse.ok()) << "the private PulseAudio server did not start; see "
                          << dir / "pulse" / "pulse.log";
  Xvfb server;
  if (!server.ok()) GTEST_SKIP() << "Xvfb did not start";

  MonitorRecording recording(pulse, dir / "voice.raw");
  std::vector<std::string> said_by_run;
  {
    std::optional<Oversubscribed> load;
    if (!kSanitizedBuild) load.emplace();
    std::this_thread::sleep_for(2500ms);
    for (int run = 0; run < 10; ++run) {
      Child wordpal({WORDPAL_EXE, "--voice"}, server.name(), pulse.env());
      const auto window = find_window(server.display(), 20s);
      ASSERT_TRUE(window) << "run " << run;
      ASSERT_TRUE(played_out(server, *window)) << "run " << run << ": no jingle shown";
      // The title, which waits for a key; the voice then comes after the 6 s
      // of recording the jingle is checked over.
      std::this_thread::sleep_for(1500ms);
      press(server.name(), *window, "space");  // the menu: its first entry said
      std::this_thread::sleep_for(700ms);
      press(server.name(), *window, "space");  // the second entry, cutting the first
      std::this_thread::sleep_for(2500ms);
      said_by_run.push_back(closed_run(wordpal, run));
    }
  }
  const auto rec = recording.stop();
  std::size_t from = 0;
  int whole = 0, clicks = 0;
  std::string figures;
  for (int run = 0; run < 10; ++run) {
    const std::string where = "run " + std::to_string(run) + " of " + recording.file().string();
    const std::size_t onset = first_loud(rec, from);
    ASSERT_LT(onset, rec.size()) << "jingle " << run << " not heard";
    const std::vector<int16_t> one(rec.begin() + onset,
                                   rec.begin() + std::min(rec.size(), onset + 6 * 48000));
    const auto faults = jingle_faults(one);
    // The first entry: placed where its first sound is, heard as rendered
    // up to the cut.
    const std::size_t voice = first_loud(rec, onset + 5150 * 48 + 4800);
    ASSERT_LT(voice, onset + (5150 + 5000) * 48)
        << where << ": no voice within 5 s of the jingle's end";
    const std::size_t lead = first_loud(first, 0);
    const std::size_t p1 =
        best_place(rec, first, voice - std::min(voice, lead + 480), voice - lead + 480);
    std::size_t heard = lead;
    while (heard < first.size() && p1 + heard < rec.size() &&
           std::abs(rec[p1 + heard] - first[heard]) <= 2)
      ++heard;
    // The second: somewhere about the cut, from 50 ms on as rendered (no
    // dropout) when the replacing write landed in time. Where the load held
    // the second Space back until the first entry had been said whole, it
    // comes later, with no cut.
    const std::size_t near_cut = p1 + heard + 4800;
    const std::size_t p2 =
        best_place(rec, second, p1 + heard - std::min<std::size_t>(p1 + heard, 48 * 50),
                   heard + 48 * 20 < first.size() ? near_cut : near_cut + 48 * 2500);
    const int64_t late = differing(rec, p2, second, 48 * host_common::Mixer::kVoiceFadeMs) -
                         differing(rec, p2, second, 48 * 50);
    const int64_t wrong = differing(rec, p2, second, 48 * 50);
    // No click where one replaces the other.
    const int step = largest_step(rec, p2 - 960, p2 + 48 * 50);
    clicks += step > clip_step ? 1 : 0;
    std::size_t quiet = p1 + heard;
    for (std::size_t i = p1 + heard; i < p2 + first_loud(second, 0); ++i) {
      if (std::abs(rec[i]) >= 300) quiet = i + 1;
    }
    char line[200];
    std::snprintf(
        line, sizeof line,
        "\n  run %d: first entry as rendered for %.1f ms, below 300 %.2f ms after it departs; "
        "second entry %lld samples off in its first 50 ms, %lld after; step at the cut %d (clips' largest %d)",
        run, heard / 48.0, (double(quiet) - double(p1 + heard)) / 48.0,
        static_cast<long long>(late), static_cast<long long>(wrong), step, clip_step);
    figures += line;
    EXPECT_GT(heard, 4800u) << where << ": the first entry departs from its samples early";
    const bool as_rendered = faults.empty() && wrong == 0 && step <= clip_step && heard > 4800;
    if (!as_rendered) {
      figures += "\n    not as rendered: " + std::to_string(faults.size()) + " jingle faults" +
                 (faults.empty() ? "" : " (the first: " + faults.front() + ")");
    }
    whole += as_rendered ? 1 : 0;
    from = quiet_stretch(rec, voice + 48000);
  }
  std::printf(
      "voice and jingles under load:%s\n  cuts with a step above the clips' own: %d of 10; "
      "runs with the jingle, both entries and the cut as rendered: %d of 10\n",
      figures.c_str(), clicks, whole);
  // Every run: a run heard otherwise is a change that reached the server
  // after its place (the second entry heard from a little way in), which
  // the output's clock, its lead and its sound thread's priority are there
  // to prevent.
  EXPECT_EQ(whole, 10);
  if (!HasFailure()) fs::remove_all(dir);  // kept to listen to when it fails
}

}  // namespace
}  // namespace wordpal::desktop_test
