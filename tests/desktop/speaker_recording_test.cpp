// The speaker through SDL's disk audio driver, which writes what the sound
// card would play to a file: the start-up jingle and a reward tune recorded
// from the real binary in a window, then measured sample by sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "desktop_session.h"
#include "speaker.h"

namespace wordpal::desktop_test {
namespace {
using namespace std::chrono_literals;

// What the host asks of the sound card: 48 kHz, signed 16-bit, mono.
constexpr int kRate = 48000;
constexpr int kUnit = kRate / 100;
constexpr int kRest = 32767;

// Rising zero crossings, at sub-sample precision.
std::vector<double> rising(const std::vector<int16_t>& s, std::size_t from, std::size_t to) {
  std::vector<double> ups;
  for (std::size_t i = std::max<std::size_t>(from, 1); i < std::min(to, s.size()); ++i) {
    if (s[i - 1] < 0 && s[i] >= 0)
      ups.push_back(double(i - 1) + double(-s[i - 1]) / (s[i] - s[i - 1]));
  }
  return ups;
}

double pitch(const std::vector<int16_t>& s, std::size_t from, std::size_t to) {
  const auto ups = rising(s, from, to);
  return ups.size() < 2 ? 0.0 : double(ups.size() - 1) * kRate / (ups.back() - ups.front());
}

int peak(const std::vector<int16_t>& s, std::size_t from, std::size_t to) {
  int p = 0;
  for (std::size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(int(s[i])));
  return p;
}

int longest_quiet(const std::vector<int16_t>& s, std::size_t from, std::size_t to, int quiet) {
  int run = 0, longest = 0;
  for (std::size_t i = from; i < std::min(to, s.size()); ++i) {
    run = std::abs(int(s[i])) < quiet ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

// Lengths in seconds of every stretch at this pitch (within 1%) longer than
// half a second: from its first rising crossing to its last, plus a period.
std::vector<double> held_notes(const std::vector<int16_t>& s, std::size_t from, double hz) {
  const auto ups = rising(s, from, s.size());
  const double period = kRate / hz;
  std::vector<double> lengths;
  std::size_t begin = 0;
  for (std::size_t i = 1; i <= ups.size(); ++i) {
    const bool same = i < ups.size() && std::abs(ups[i] - ups[i - 1] - period) < period * 0.01;
    if (same) continue;
    const double span = ups[i - 1] - ups[begin];
    if (span > kRate / 2) lengths.push_back((span + period) / kRate);
    begin = i;
  }
  return lengths;
}

const int kJingle[43] = {720,   kRest, 480,   540,   600,   640, 720, kRest, 480,   kRest, 480,
                         kRest, 800,   kRest, 640,   720,   800, 900, 960,   kRest, 480,   kRest,
                         480,   kRest, 640,   kRest, 720,   640, 600, 540,   600,   kRest, 640,
                         600,   540,   480,   540,   kRest, 600, 540, 480,   450,   480};

int jingle_units(int i) { return i < 38 ? 10 : i < 42 ? 15 : 75; }

// A failure means the speaker's notes came out at a wrong pitch or length, or slipped: the program
// queued a note late.
TEST(SpeakerRecording, JingleAndRewardKeepTheirPitchesAndLengths) {
  const std::string missing = missing_tools();
  if (!missing.empty()) GTEST_SKIP() << missing;
  Xvfb server;
  if (!server.ok()) GTEST_SKIP() << "Xvfb did not start";
  const auto dir = scratch_dir("recording");
  const auto raw = dir / "speaker.raw";
  auto screens = headless_screens("shot title pause 6000 shot menu space shot menu2",
                                  {"title", "menu", "menu2"});

  {
    Child wordpal({WORDPAL_EXE}, server.name(),
                  {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw.string()}});
    const auto window = find_window(server.display(), 10s);
    ASSERT_TRUE(window);
    ASSERT_EQ(wait_for_screen(server.display(), *window, screens["title"], 12s), 0);
    // To the first question of activity 2, each key once the screen before
    // it is shown (the title gives way to the menu by itself: a key sent at
    // it raced that on a busy machine), then answer each option in turn
    // until one is right; a right one plays the reward.
    ASSERT_EQ(wait_for_screen(server.display(), *window, screens["menu"], 10s), 0);
    press(server.name(), *window, "space");
    ASSERT_EQ(wait_for_screen(server.display(), *window, screens["menu2"], 5s), 0);
    press(server.name(), *window, "Return");
    std::this_thread::sleep_for(800ms);
    for (int attempt = 0; attempt < 4; ++attempt) {
      press(server.name(), *window, "Return");
      std::this_thread::sleep_for(4500ms);
      press(server.name(), *window, "space");
      std::this_thread::sleep_for(700ms);
    }
    close_window(server.display(), *window);
    ASSERT_EQ(wordpal.wait(5s), std::optional<int>(0));
  }

  const auto s = read_raw_samples(raw);
  ASSERT_GT(s.size(), std::size_t(20 * kRate)) << "recording too short";
  const int loud = 300;  // the voice peaks near 8000
  std::size_t onset = 0;
  while (onset < s.size() && std::abs(int(s[onset])) < loud) ++onset;
  ASSERT_LT(onset, s.size());

  // Jingle: note by note in its slots from the first sound.
  std::size_t at = onset;
  for (int i = 0; i < 43; ++i) {
    const std::size_t len = std::size_t(jingle_units(i)) * kUnit;
    const std::size_t inner_from = at + kRate / 500, inner_to = at + len - kRate / 500;
    if (kJingle[i] == kRest) {
      // Sound in a rest is a note out of its slot; at its very start or end,
      // the tune slipped: the program queued a note late, as it does when
      // starved of the processor for more than a buffer or two.
      std::size_t loud_from = inner_from;
      while (loud_from < std::min(inner_to, s.size()) && std::abs(int(s[loud_from])) < 50)
        ++loud_from;
      EXPECT_LT(peak(s, inner_from, inner_to), 50)
          << "rest " << i << " is not silent: sound "
          << (double(loud_from) - double(at)) * 1000 / kRate << " ms into its "
          << len * 1000 / kRate << " ms";
    } else {
      const double want = pc::pit_pitch(pc::pit_divisor(uint16_t(kJingle[i])));
      EXPECT_NEAR(pitch(s, inner_from, inner_to), want, want * 0.01) << "note " << i;
      if (i > 0 && kJingle[i - 1] != kRest) {
        // Two notes meet here: no gap longer than 2 ms around the join.
        EXPECT_LE(longest_quiet(s, at - kRate / 200, at + kRate / 200, loud), kRate / 500)
            << "gap before note " << i;
      }
    }
    at += len;
  }
  std::size_t last = onset + 6 * kRate;
  while (last > onset && std::abs(int(s[last])) < loud) --last;
  EXPECT_NEAR(double(last - onset) / kRate, 5.15, 5.15 * 0.01) << "jingle length";

  // Reward: the long G4 and G5, 100 units each.
  const auto g4 = held_notes(s, onset + 6 * kRate, pc::pit_pitch(pc::pit_divisor(392)));
  const auto g5 = held_notes(s, onset + 6 * kRate, pc::pit_pitch(pc::pit_divisor(784)));
  ASSERT_FALSE(g4.empty()) << "no reward heard";
  ASSERT_FALSE(g5.empty()) << "no reward heard";
  for (double len : g4) EXPECT_NEAR(len, 1.0, 0.01) << "G4";
  for (double len : g5) EXPECT_NEAR(len, 1.0, 0.01) << "G5";
  if (!HasFailure()) std::filesystem::remove_all(dir);  // kept to listen to when it fails
}

}  // namespace
}  // namespace wordpal::desktop_test
