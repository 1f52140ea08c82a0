// The speaker on a real sound server while the machine is oversubscribed: a
// PulseAudio server of the test's own (a null sink, on a private runtime
// directory and socket) records what the real binary plays, and each of ten
// start-up jingles, one after another in one recording, must come out whole,
// with no gap and no note out of place.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

#include "desktop_session.h"
#include "jingle_check.h"
#include "private_pulse.h"

namespace wordpal::desktop_test {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

#ifdef WORDPAL_SANITIZED
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif

// Twice as many busy workers as cores, plus two that keep 512 MB of memory
// churning, at the default nice level: lighter loads hide late wake-ups.
class Oversubscribed {
 public:
  Oversubscribed()
      : load_({which("stress-ng"), "--cpu", std::to_string(2 * std::thread::hardware_concurrency()),
               "--vm", "2", "--vm-bytes", "512M", "--timeout", "600s", "--quiet"},
              "") {}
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

TEST(SoundServer, TenJinglesUnderLoadComeOutWhole) {
  const std::string missing = missing_sound_tools();
  if (!missing.empty()) GTEST_SKIP() << missing;
  const auto dir = scratch_dir("sound-server");
  PrivatePulse pulse(dir / "pulse");
  ASSERT_TRUE(pulse.ok()) << "the private PulseAudio server did not start; see " << dir / "pulse" / "pulse.log";
  Xvfb server;
  if (!server.ok()) GTEST_SKIP() << "Xvfb did not start";

  const auto raw = dir / "jingles.raw";
  Child keeper(silence_player(), "", pulse.env());
  std::this_thread::sleep_for(200ms);
  Child recorder({which("parec"), "--raw", "--rate=48000", "--channels=1", "--format=s16le",
                  "--latency-msec=10", raw.string()},
                 "", pulse.env());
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
      std::this_thread::sleep_for(6500ms);  // start-up and the 5.15 s jingle
      wordpal.signal(SIGINT);
      ASSERT_EQ(wordpal.wait(5s), std::optional<int>(0)) << "run " << run;
      std::ifstream err(wordpal.stderr_file());
      const std::string said((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
      EXPECT_EQ(said.find("silently"), std::string::npos) << said;
      said_by_run.push_back(said);
    }
  }
  std::this_thread::sleep_for(2500ms);  // the monitor hands on the last second late
  recorder.signal(SIGINT);
  recorder.wait(5s);
  keeper.signal(SIGINT);
  keeper.wait(5s);

  const auto samples = read_raw_samples(raw);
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
                                << raw << ":" << lines << "\nwordpal said: " << said_by_run[run];
    whole += faults.empty() ? 1 : 0;
    from = onset + 5150 * 48 + 48000 / 2;
  }
  EXPECT_EQ(whole, 10);
  if (!HasFailure()) fs::remove_all(dir);  // kept to listen to when it fails
}

}  // namespace
}  // namespace wordpal::desktop_test
