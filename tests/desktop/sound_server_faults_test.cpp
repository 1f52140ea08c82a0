// The desktop program against a sound server that fails as a user's may:
// killed during the start-up jingle and started again, stopped for 45
// seconds, or a socket that accepts and never answers. The program keeps
// going at its pace (every key still moves the screen), its sound comes back
// with the server, and a close or a signal still ends it with status 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "desktop_session.h"
#include "private_pulse.h"

namespace wordpal::desktop_test {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kCaptionTop = 128, kCaptionBottom = 135;  // chosen by the clock

double seconds_since(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// Seconds until the child has said `text` on standard error; -1 if not
// within `timeout`.
double seconds_until_said(const Child& child, const std::string& text,
                          std::chrono::milliseconds timeout) {
  const auto start = Clock::now();
  while (Clock::now() - start < timeout) {
    if (said(child).find(text) != std::string::npos) return seconds_since(start);
    std::this_thread::sleep_for(20ms);
  }
  return -1;
}

// Seconds into the recording of its first loud sample; -1 if none.
double first_loud_s(const fs::path& raw) {
  const auto samples = read_raw_samples(raw);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(int(samples[i])) >= 1000) return double(i) / 48000;
  }
  return -1;
}

class SoundServerFaults : public WindowSession {
 protected:
  std::string missing() const override { return missing_sound_tools(); }

  void SetUp() override {
    WindowSession::SetUp();
    if (IsSkipped()) return;
    screens_ = headless_screens("shot title space shot menu space shot menu2 enter shot question",
                                {"title", "menu", "menu2", "question"});
  }

  // From the title, through the menu into activity 2: each key must move
  // the screen. Then answers, each of which plays a sound.
  void keys_move_the_screen(Child& wordpal, Window window, const char* when) {
    Display* d = server_->display();
    EXPECT_EQ(wait_for_screen(d, window, screens_["title"], 15s), 0) << "title, " << when;
    press(server_->name(), window, "space");
    EXPECT_EQ(wait_for_screen(d, window, screens_["menu"], 3s), 0) << "menu, " << when;
    press(server_->name(), window, "space");
    EXPECT_EQ(wait_for_screen(d, window, screens_["menu2"], 3s), 0) << "menu arrow on 2, " << when;
    press(server_->name(), window, "Return");
    EXPECT_EQ(wait_for_screen(d, window, screens_["question"], 3s, kCaptionTop, kCaptionBottom), 0)
        << "activity 2, " << when;
    EXPECT_FALSE(wordpal.wait(0ms)) << "ended early: " << said(wordpal);
  }

  // Answers in activity 2 (right or wrong, each plays its tune) while the
  // server records; the seconds into the recording of the first sound.
  double answers_heard(PrivatePulse& pulse, Window window, const fs::path& raw) {
    Child keeper(silence_player(), "", pulse.env());
    Child recorder(monitor_recorder(raw), "", pulse.env());
    for (int i = 0; i < 6; ++i) {
      press(server_->name(), window, "Return");
      std::this_thread::sleep_for(700ms);
    }
    std::this_thread::sleep_for(2s);  // the monitor hands on the last stretch late
    recorder.signal(SIGINT);
    recorder.wait(5s);
    keeper.signal(SIGINT);
    keeper.wait(5s);
    return first_loud_s(raw);
  }

  std::map<std::string, Image> screens_;
};

// A failure means sound did not come back within 5 s of a killed server's restart, or the program
// stopped keeping its pace or ending cleanly.
TEST_F(SoundServerFaults, KilledDuringTheJingleAndStartedAgain) {
  const auto dir = scratch_dir("sound-killed");
  PrivatePulse pulse(dir / "pulse");
  ASSERT_TRUE(pulse.ok()) << "no private PulseAudio server; see " << dir / "pulse" / "pulse.log";
  Child wordpal({WORDPAL_EXE}, server_->name(), pulse.env());
  const auto window = find_window(server_->display(), 10s);
  ASSERT_TRUE(window);
  std::this_thread::sleep_for(1500ms);  // inside the jingle
  pulse.kill_now();
  std::this_thread::sleep_for(1s);
  pulse.restart();
  ASSERT_TRUE(pulse.ok());
  const double back = seconds_until_said(wordpal, "sound is back", 5s);
  EXPECT_GE(back, 0) << "no stream within 5 s of the restart: " << said(wordpal);
  std::printf("[ MEASURE  ] playing again %.2f s after the server's restart\n", back);
  keys_move_the_screen(wordpal, *window, "after the server was killed");
  const double heard = answers_heard(pulse, *window, dir / "after.raw");
  EXPECT_GE(heard, 0) << "no sound in the recording after the restart: " << said(wordpal);
  close_ends_it(wordpal, *window);
  const std::string text = said(wordpal);
  EXPECT_NE(text.find("sound lost"), std::string::npos) << text;
  EXPECT_NE(text.find("sound is back"), std::string::npos) << text;
  if (!HasFailure()) fs::remove_all(dir);
}

// A failure means a stopped server held the program up, or its sound did not come back within 5 s
// of the server going on.
TEST_F(SoundServerFaults, StoppedForFortyFiveSeconds) {
  const auto dir = scratch_dir("sound-stopped");
  PrivatePulse pulse(dir / "pulse");
  ASSERT_TRUE(pulse.ok()) << "no private PulseAudio server; see " << dir / "pulse" / "pulse.log";
  Child wordpal({WORDPAL_EXE}, server_->name(), pulse.env());
  const auto window = find_window(server_->display(), 10s);
  ASSERT_TRUE(window);
  std::this_thread::sleep_for(1500ms);
  kill(pulse.pid(), SIGSTOP);
  const auto stopped = Clock::now();
  keys_move_the_screen(wordpal, *window, "while the server is stopped");
  // Answers while it is stopped: the program goes on at its pace, silently.
  for (int i = 0; i < 4; ++i) {
    press(server_->name(), *window, "Return");
    std::this_thread::sleep_for(700ms);
  }
  EXPECT_FALSE(wordpal.wait(0ms));
  std::this_thread::sleep_for(45s - (Clock::now() - stopped));
  kill(pulse.pid(), SIGCONT);
  const double back = seconds_until_said(wordpal, "sound is back", 5s);
  EXPECT_GE(back, 0) << "no stream within 5 s of SIGCONT: " << said(wordpal);
  std::printf("[ MEASURE  ] playing again %.2f s after the server went on\n", back);
  const double heard = answers_heard(pulse, *window, dir / "after.raw");
  EXPECT_GE(heard, 0) << "no sound in the recording after SIGCONT: " << said(wordpal);
  close_ends_it(wordpal, *window);
  if (!HasFailure()) fs::remove_all(dir);
}

// A server started 3 s after the program (a user's session that brings its
// sound up late): the program runs silently meanwhile, tries the server
// again, says so in one line when it plays, and the menu's voice is heard.
TEST_F(SoundServerFaults, StartedThreeSecondsAfterTheProgram) {
  const auto dir = scratch_dir("sound-late");
  PrivatePulse pulse(dir / "pulse", /*start_now=*/false);
  const auto started = Clock::now();
  Child wordpal({WORDPAL_EXE, "--voice"}, server_->name(), pulse.env());
  const auto window = find_window(server_->display(), 10s);
  ASSERT_TRUE(window);
  std::this_thread::sleep_for(3s - (Clock::now() - started));
  pulse.restart();
  ASSERT_TRUE(pulse.ok()) << "no private PulseAudio server; see " << dir / "pulse" / "pulse.log";
  const double back = seconds_until_said(wordpal, "sound is back", 5s);
  EXPECT_GE(back, 0) << "no stream within 5 s of the server's start: " << said(wordpal);
  std::printf("[ MEASURE  ] playing %.2f s after the server started\n", back);
  EXPECT_EQ(wait_for_screen(server_->display(), *window, screens_["title"], 15s), 0);
  {
    Child keeper(silence_player(), "", pulse.env());
    Child recorder(monitor_recorder(dir / "menu.raw"), "", pulse.env());
    std::this_thread::sleep_for(300ms);
    press(server_->name(), *window, "space");  // the menu: its first entry said
    std::this_thread::sleep_for(3s);
    recorder.signal(SIGINT);
    recorder.wait(5s);
    keeper.signal(SIGINT);
    keeper.wait(5s);
  }
  EXPECT_GE(first_loud_s(dir / "menu.raw"), 0) << "the menu's voice not heard: " << said(wordpal);
  close_ends_it(wordpal, *window);
  const std::string text = said(wordpal);
  EXPECT_NE(text.find("trying the PulseAudio server again"), std::string::npos) << text;
  if (!HasFailure()) fs::remove_all(dir);
}

// SDL's output on a server stopped during the jingle: the program keeps its
// pace (the title at its time, not when the server goes on), and SIGTERM
// ends it at once, the server still stopped.
TEST_F(SoundServerFaults, SdlOutputOnAStoppedServer) {
  const auto dir = scratch_dir("sound-sdl-stopped");
  PrivatePulse pulse(dir / "pulse");
  ASSERT_TRUE(pulse.ok()) << "no private PulseAudio server; see " << dir / "pulse" / "pulse.log";
  const auto started = Clock::now();
  Child wordpal({WORDPAL_EXE, "--sound", "sdl"}, server_->name(), pulse.env());
  const auto window = find_window(server_->display(), 10s);
  ASSERT_TRUE(window);
  std::this_thread::sleep_for(1500ms - (Clock::now() - started));
  kill(pulse.pid(), SIGSTOP);
  // The title follows the 5.15 s jingle: within 2 s of its time.
  EXPECT_EQ(wait_for_screen(server_->display(), *window, screens_["title"], 8s), 0);
  const double title_at = seconds_since(started);
  const auto signalled = Clock::now();
  wordpal.signal(SIGTERM);
  const auto status = wordpal.wait(2s);
  const double ended_ms = seconds_since(signalled) * 1000;
  kill(pulse.pid(), SIGCONT);
  EXPECT_EQ(status, std::optional<int>(0)) << "SIGTERM not acted on while the server is stopped";
  if (!status) wordpal.wait(10s);
  std::printf("[ MEASURE  ] sdl, server stopped: title at %.2f s, SIGTERM to exit %.0f ms\n",
              title_at, ended_ms);
  if (!HasFailure()) fs::remove_all(dir);
}

// A socket that takes connections and never says a word.
class MuteServer {
 public:
  explicit MuteServer(const fs::path& path) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    fs::remove(path);
    ok_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
          listen(fd_, 16) == 0;
    if (ok_) {
      thread_ = std::thread([this] {
        for (;;) {
          const int client = accept(fd_, nullptr, nullptr);
          if (client < 0) return;
          clients_.push_back(client);  // held open, never read
        }
      });
    }
  }
  ~MuteServer() {
    if (fd_ >= 0) shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    for (int c : clients_) close(c);
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return ok_; }

 private:
  int fd_ = -1;
  bool ok_ = false;
  std::thread thread_;
  std::vector<int> clients_;
};

// A failure means a server that never answers delayed the program's screens by more than its one
// second's wait, or held up SIGTERM.
TEST_F(SoundServerFaults, ASocketThatNeverAnswers) {
  const auto dir = scratch_dir("sound-mute");
  fs::create_directories(dir / "runtime");
  fs::permissions(dir / "runtime", fs::perms::owner_all, fs::perm_options::replace);
  MuteServer mute(dir / "runtime" / "native");
  ASSERT_TRUE(mute.ok());
  const std::map<std::string, std::string> env{
      {"XDG_RUNTIME_DIR", (dir / "runtime").string()},
      {"PULSE_SERVER", "unix:" + (dir / "runtime" / "native").string()}};
  const auto started = Clock::now();
  Child wordpal({WORDPAL_EXE}, server_->name(), env);
  const auto window = find_window(server_->display(), 10s);
  ASSERT_TRUE(window);
  // The title follows the 5.15 s jingle: with a second's wait for the server
  // at most, well within 2 s of its time.
  EXPECT_EQ(wait_for_screen(server_->display(), *window, screens_["title"], 8s), 0);
  const double title_at = seconds_since(started);
  press(server_->name(), *window, "space");
  EXPECT_EQ(wait_for_screen(server_->display(), *window, screens_["menu"], 2s), 0);
  const double menu_at = seconds_since(started);
  const auto signalled = Clock::now();
  wordpal.signal(SIGTERM);
  EXPECT_EQ(wordpal.wait(2s), std::optional<int>(0));
  std::printf(
      "[ MEASURE  ] mute server: title at %.2f s, menu at %.2f s, SIGTERM to exit %.0f ms\n",
      title_at, menu_at, seconds_since(signalled) * 1000);
  const std::string text = said(wordpal);
  EXPECT_NE(text.find("no answer"), std::string::npos) << text;
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace wordpal::desktop_test
