// The voice switched on without a terminal: Alt-V in a window started without
// --voice speaks, the choice is remembered in the user's settings, the next
// run starts speaking, and --no-voice overrides it. Heard on a private
// PulseAudio server's recording.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "desktop_session.h"
#include "private_pulse.h"

namespace wordpal::desktop_test {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string slurp(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class VoiceRemembered : public WindowSession {
 protected:
  std::string missing() const override { return missing_sound_tools(); }

  void SetUp() override {
    WindowSession::SetUp();
    if (IsSkipped()) return;
    dir_ = scratch_dir("voice-remembered");
    pulse_ = std::make_unique<PrivatePulse>(dir_ / "pulse");
    if (!pulse_->ok()) GTEST_SKIP() << "the private PulseAudio server did not start";
    env_ = pulse_->env();
    env_["XDG_CONFIG_HOME"] = (dir_ / "config").string();
    screens_ = headless_screens("shot title space shot menu", {"menu"});
  }

  // A window at its menu, its first entry under the arrow.
  std::unique_ptr<Child> at_the_menu(const std::vector<std::string>& options, Window& window) {
    std::vector<std::string> argv{WORDPAL_EXE};
    argv.insert(argv.end(), options.begin(), options.end());
    auto wordpal = std::make_unique<Child>(argv, server_->name(), env_);
    const auto found = find_window(server_->display(), 10s);
    if (!found) return nullptr;
    window = *found;
    press(server_->name(), window, "space");  // the title goes on at once
    if (wait_for_screen(server_->display(), window, screens_["menu"], 30s) != 0) return nullptr;
    std::this_thread::sleep_for(2s);  // the first entry's name (when spoken) is over
    return wordpal;
  }

  // Milliseconds of sound recorded in the 2.5 s after `keys` (xdotool's
  // names): the menu makes no sound of its own, so any is the voice.
  int sound_ms_after(Window window, const std::string& keys, int run) {
    const fs::path raw = dir_ / ("run" + std::to_string(run) + "-" + keys + ".raw");
    Child keeper(silence_player(), "", pulse_->env());
    Child recorder(monitor_recorder(raw), "", pulse_->env());
    std::this_thread::sleep_for(1s);  // the monitor's recording catches up
    press(server_->name(), window, keys);
    std::this_thread::sleep_for(2500ms);
    recorder.signal(SIGINT);
    recorder.wait(5s);
    keeper.signal(SIGINT);
    keeper.wait(5s);
    int loud = 0;
    for (const int16_t s : read_raw_samples(raw)) loud += std::abs(int{s}) >= 1000;
    return loud / 48;
  }

  fs::path settings() const { return dir_ / "config" / "wordpal" / "settings"; }

  fs::path dir_;
  std::unique_ptr<PrivatePulse> pulse_;
  std::map<std::string, std::string> env_;
  std::map<std::string, Image> screens_;
};

TEST_F(VoiceRemembered, AltVSpeaksWithoutTheOptionAndTheNextRunRemembersIt) {
  // A first run, nothing remembered: the menu is silent until Alt-V.
  Window window{};
  auto first = at_the_menu({}, window);
  ASSERT_TRUE(first) << "no menu in the first run";
  EXPECT_LT(sound_ms_after(window, "space", 1), 50) << "the voice is off at first";
  press(server_->name(), window, "alt+v");
  EXPECT_GT(sound_ms_after(window, "space", 1), 300) << "Alt-V switched the voice on";
  close_ends_it(*first, window);
  EXPECT_NE(slurp(settings()).find("voice=on\n"), std::string::npos) << slurp(settings());

  // The next run, started the same way, speaks from the start; Alt-V off is
  // remembered too.
  auto second = at_the_menu({}, window);
  ASSERT_TRUE(second) << "no menu in the second run";
  EXPECT_GT(sound_ms_after(window, "space", 2), 300) << "the second run remembered the voice";
  press(server_->name(), window, "alt+v");
  std::this_thread::sleep_for(300ms);
  close_ends_it(*second, window);
  EXPECT_NE(slurp(settings()).find("voice=off\n"), std::string::npos) << slurp(settings());

  // --no-voice overrides what is remembered, and leaves it as it was.
  std::ofstream(settings()) << "voice=on\n";
  auto third = at_the_menu({"--no-voice"}, window);
  ASSERT_TRUE(third) << "no menu in the third run";
  EXPECT_LT(sound_ms_after(window, "space", 3), 50) << "--no-voice";
  close_ends_it(*third, window);
  EXPECT_EQ(slurp(settings()), "voice=on\n");
}

}  // namespace
}  // namespace wordpal::desktop_test
