// The real binary in a window under Xvfb: the same screens as the headless
// host for the same keys, and clean ends by the close button and by signals.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "desktop_session.h"

namespace wordpal::desktop_test {
namespace {
using namespace std::chrono_literals;

// The caption row of a picture screen: it shows an option that the clock
// chooses, so it differs from run to run.
constexpr int kCaptionTop = 128, kCaptionBottom = 135;

class DesktopSession : public WindowSession {
 protected:
  std::unique_ptr<Child> start(const std::map<std::string, std::string>& env = {},
                               const std::vector<std::string>& options = {}) {
    std::map<std::string, std::string> all{{"SDL_AUDIODRIVER", "dummy"}};
    for (const auto& [k, v] : env) all[k] = v;
    std::vector<std::string> command{WORDPAL_EXE};
    command.insert(command.end(), options.begin(), options.end());
    return std::make_unique<Child>(command, server_->name(), all);
  }

  // Returns a few notes into the jingle: half a second after the window
  // shows that it has begun. It lasts 5.15 s, so a loaded machine still
  // sends its signal while a note plays. False when it never began.
  bool into_the_jingle(Window window) {
    if (!wait_for_jingle_start(server_->display(), window, 30s)) return false;
    std::this_thread::sleep_for(500ms);
    return true;
  }
};

// A failure means the window showed a screen other than the headless host's for the same keys, or a
// close did not end the run with status 0.
TEST_F(DesktopSession, ShowsTheHeadlessScreensForTheSameKeysAndClosesCleanly) {
  // No key at the title: it gives way to the menu by itself after 4.5 s, and
  // a Space sent on seeing it raced that timeout on a busy machine (the Space
  // then moved the menu's arrow instead).
  auto screens =
      headless_screens("shot title pause 6000 shot menu space shot menu2 enter shot question",
                       {"title", "menu", "menu2", "question"});
  for (const auto& [name, image] : screens) ASSERT_GT(image.width, 0) << "no headless " << name;

  auto wordpal = start();
  const auto window = find_window(server_->display(), 10s);
  ASSERT_TRUE(window) << "no window";
  // The title follows the 5.15 s jingle and stays about 4.5 s.
  EXPECT_EQ(wait_for_screen(server_->display(), *window, screens["title"], 12s), 0) << "title";
  EXPECT_EQ(wait_for_screen(server_->display(), *window, screens["menu"], 10s), 0) << "menu";
  press(server_->name(), *window, "space");
  EXPECT_EQ(wait_for_screen(server_->display(), *window, screens["menu2"], 5s), 0)
      << "menu, arrow on 2";
  // Resized to a wide window: the same screen, letter-boxed at 4:3.
  run_with_display(server_->name(), "xdotool windowsize " + std::to_string(*window) + " 900 500");
  EXPECT_EQ(wait_for_screen(server_->display(), *window, screens["menu2"], 5s), 0) << "resized";
  EXPECT_EQ(screenshot(server_->display(), *window).width, 900);
  press(server_->name(), *window, "Return");
  EXPECT_EQ(wait_for_screen(server_->display(), *window, screens["question"], 5s, kCaptionTop,
                            kCaptionBottom),
            0)
      << "first question of activity 2";

  close_ends_it(*wordpal, *window);
}

// A word pack in the window: its pictures and words, as the headless host
// shows them for the same keys. Activity 2's first question is word 4's
// picture (the cloud, a still shown as three frames) whatever the clock.
TEST_F(DesktopSession, APackShowsTheHeadlessScreens) {
  const std::string sky = std::string(WORDPAL_SOURCE_DIR) + "/tests/packs/fixtures/sky";
  auto screens = headless_screens("pause 10000 space shot menu2 enter shot question",
                                  {"menu2", "question"}, "--pack '" + sky + "'");
  for (const auto& [name, image] : screens) ASSERT_GT(image.width, 0) << "no headless " << name;

  // The window remembers the pack: in a settings folder of the test's own.
  const auto config = scratch_dir("pack-config");
  auto wordpal = start({{"XDG_CONFIG_HOME", config.string()}}, {"--pack", sky});
  const auto window = find_window(server_->display(), 10s);
  ASSERT_TRUE(window) << "no window";
  ASSERT_TRUE(wait_for_jingle_end(server_->display(), *window, 20s));
  std::this_thread::sleep_for(5s);  // the title's wait
  press(server_->name(), *window, "space");
  EXPECT_EQ(wait_for_screen(server_->display(), *window, screens["menu2"], 10s), 0) << "menu";
  press(server_->name(), *window, "Return");
  EXPECT_EQ(wait_for_screen(server_->display(), *window, screens["question"], 5s, kCaptionTop,
                            kCaptionBottom),
            0)
      << "first question of activity 2";
  close_window(server_->display(), *window);
  EXPECT_EQ(wordpal->wait(5s), std::optional<int>(0));
  std::ifstream settings(config / "wordpal" / "settings");
  const std::string text{std::istreambuf_iterator<char>(settings),
                         std::istreambuf_iterator<char>()};
  EXPECT_NE(text.find("pack=" + sky), std::string::npos) << text;
}

// One switch: the window moves the menu's arrow on by itself every second
// (Space) and any key chooses (Enter): the program sees what the headless
// host's Space and Enter give it; the key held for a second is Esc.
// A failure means scanning did not move the arrow on by itself, or a key reached the program as
// another.
TEST_F(DesktopSession, ScanningMovesOnByItselfAndAnyKeyChooses) {
  auto screens = headless_screens(
      "shot title space shot menu space shot menu2 enter shot question esc shot back",
      {"menu", "menu2", "question", "back"});
  for (const auto& [name, image] : screens) ASSERT_GT(image.width, 0) << "no headless " << name;

  // Every 3 s rather than every second: a key sent by another process
  // (xdotool) lands a second or more late on a busy machine, after the arrow
  // has moved on; the pace itself is the scanning's unit tests' to check.
  Child wordpal({WORDPAL_EXE, "--scan", "3"}, server_->name(), {{"SDL_AUDIODRIVER", "dummy"}});
  const auto window = find_window(server_->display(), 10s);
  ASSERT_TRUE(window) << "no window";
  // The title goes on by itself; the menu shows its first entry, 3 s later
  // the second: then the switch, within those 3 s.
  ASSERT_EQ(wait_for_screen(server_->display(), *window, screens["menu"], 30s), 0) << "menu";
  ASSERT_EQ(wait_for_screen(server_->display(), *window, screens["menu2"], 6s), 0) << "scanned on";
  press(server_->name(), *window, "x");
  EXPECT_EQ(wait_for_screen(server_->display(), *window, screens["question"], 5s, kCaptionTop,
                            kCaptionBottom),
            0)
      << "chose activity 2";
  // Held: the menu comes back a second after the press, before the let-go.
  const std::string held = std::to_string(*window);
  run_with_display(server_->name(), "xdotool keydown --window " + held + " x");
  EXPECT_EQ(wait_for_screen(server_->display(), *window, screens["back"], 3s), 0) << "held: menu";
  run_with_display(server_->name(), "xdotool keyup --window " + held + " x");

  close_ends_it(wordpal, *window);
}

// A child leaning on Alt as they let go of the switch: the key's release
// still lets it go. (It once stayed down: the menu came back a second later
// and the next press was lost.)
TEST_F(DesktopSession, ScanningASwitchLetGoUnderAltIsLetGo) {
  auto screens = headless_screens(
      "shot title space shot menu space shot menu2 enter shot question esc shot back",
      {"menu", "menu2", "question", "back"});
  for (const auto& [name, image] : screens) ASSERT_GT(image.width, 0) << "no headless " << name;

  Child wordpal({WORDPAL_EXE, "--scan", "2"}, server_->name(), {{"SDL_AUDIODRIVER", "dummy"}});
  const auto window = find_window(server_->display(), 10s);
  ASSERT_TRUE(window) << "no window";
  ASSERT_EQ(wait_for_screen(server_->display(), *window, screens["menu"], 30s), 0) << "menu";
  ASSERT_EQ(wait_for_screen(server_->display(), *window, screens["menu2"], 5s), 0) << "scanned on";
  const std::string w = "--window " + std::to_string(*window);
  // One xdotool, so the four events come within the two seconds' step.
  run_with_display(server_->name(), "xdotool keydown " + w + " x keydown " + w + " Alt_L keyup " +
                                        w + " x keyup " + w + " Alt_L");
  EXPECT_EQ(wait_for_screen(server_->display(), *window, screens["question"], 5s, kCaptionTop,
                            kCaptionBottom),
            0)
      << "chose activity 2 as the key came up";
  EXPECT_NE(wait_for_screen(server_->display(), *window, screens["back"], 2500ms), 0)
      << "the switch stayed down: its hold gave Menu";
  // The next press is the switch's: held, it is Menu.
  run_with_display(server_->name(), "xdotool keydown " + w + " x");
  EXPECT_EQ(wait_for_screen(server_->display(), *window, screens["back"], 3s), 0) << "held: menu";
  run_with_display(server_->name(), "xdotool keyup " + w + " x");

  close_ends_it(wordpal, *window);
}

// Two switches (--two-switches), no scanning: Space moves on when let go,
// Enter chooses when let go and held for a second is Esc.
// A failure means a switch reached the program as another key, or Enter held a second did not give
// Esc.
TEST_F(DesktopSession, TwoSwitchesEnterHeldASecondIsTheMenu) {
  auto screens = headless_screens(
      "shot title space shot menu space shot menu2 enter shot question esc shot back",
      {"menu", "menu2", "question", "back"});
  for (const auto& [name, image] : screens) ASSERT_GT(image.width, 0) << "no headless " << name;

  auto wordpal = start({}, {"--two-switches"});
  const auto window = find_window(server_->display(), 10s);
  ASSERT_TRUE(window) << "no window";
  ASSERT_EQ(wait_for_screen(server_->display(), *window, screens["menu"], 30s), 0) << "menu";
  press(server_->name(), *window, "space");
  ASSERT_EQ(wait_for_screen(server_->display(), *window, screens["menu2"], 5s), 0) << "menu2";
  press(server_->name(), *window, "Return");
  ASSERT_EQ(wait_for_screen(server_->display(), *window, screens["question"], 5s, kCaptionTop,
                            kCaptionBottom),
            0)
      << "chose activity 2";
  const std::string held = std::to_string(*window);
  run_with_display(server_->name(), "xdotool keydown --window " + held + " Return");
  EXPECT_EQ(wait_for_screen(server_->display(), *window, screens["back"], 3s), 0) << "held: menu";
  run_with_display(server_->name(), "xdotool keyup --window " + held + " Return");

  close_ends_it(*wordpal, *window);
}

// Ctrl-C in the terminal (SIGINT) and the terminal closed (SIGHUP) while a
// note plays.
class DesktopSignalInANote : public DesktopSession, public testing::WithParamInterface<int> {};

// A failure means the signal during a note did not end the program within 3 s with status 0.
TEST_P(DesktopSignalInANote, EndsItInTheMiddleOfTheNote) {
  auto wordpal = start();
  const auto window = find_window(server_->display(), 10s);
  ASSERT_TRUE(window);
  ASSERT_TRUE(into_the_jingle(*window)) << "the jingle never began";
  wordpal->signal(GetParam());
  EXPECT_EQ(wordpal->wait(3s), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(Signals, DesktopSignalInANote, testing::Values(SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// A failure means SIGTERM while the program waited for a key did not end it at once with status 0.
TEST_F(DesktopSession, SigtermAtAKeyPromptEndsItAtOnce) {
  auto screens = headless_screens("shot title space shot menu", {"title", "menu"});
  auto wordpal = start();
  const auto window = find_window(server_->display(), 10s);
  ASSERT_TRUE(window);
  press(server_->name(), *window, "space");  // typed during the intro: dropped
  ASSERT_EQ(wait_for_screen(server_->display(), *window, screens["title"], 30s), 0) << "title";
  press(server_->name(), *window, "space");  // ends the title wait
  // The menu on the screen: the program has drawn it and waits for a key.
  ASSERT_EQ(wait_for_screen(server_->display(), *window, screens["menu"], 30s), 0) << "menu";
  wordpal->signal(SIGTERM);
  EXPECT_EQ(wordpal->wait(3s), std::optional<int>(0));
}

// Started with standard output or error closed, or both into a pipe nobody
// reads: the window opens, the first note's "running silently" line goes
// nowhere harmful (not into the display's connection, no death by SIGPIPE),
// and a close or a signal ends it with status 0.
struct DescriptorCase {
  const char* name;
  Stdio stdio;
  int end_signal;  // 0: the close button
};
void PrintTo(const DescriptorCase& c, std::ostream* os) { *os << c.name; }

class DesktopDescriptors : public DesktopSession,
                           public testing::WithParamInterface<DescriptorCase> {};

// A failure means closed or broken standard descriptors kept the window from opening or the run
// from ending with status 0.
TEST_P(DesktopDescriptors, OpensTheWindowAndEndsCleanly) {
  const DescriptorCase& c = GetParam();
  Child wordpal({WORDPAL_EXE}, server_->name(), {{"SDL_AUDIODRIVER", "dummy"}}, c.stdio);
  const auto window = find_window(server_->display(), 10s);
  ASSERT_TRUE(window) << "no window";
  // Past the first note, whose line went to the closed or unread descriptor.
  ASSERT_TRUE(wait_for_jingle_end(server_->display(), *window, 30s)) << "the jingle never ended";
  ASSERT_FALSE(wordpal.wait(0ms)) << "ended by itself";
  if (c.end_signal != 0) {
    wordpal.signal(c.end_signal);
  } else {
    close_window(server_->display(), *window);
  }
  EXPECT_EQ(wordpal.wait(5s), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopDescriptors,
    testing::Values(DescriptorCase{"StderrClosed", Stdio::CloseStderr, 0},
                    DescriptorCase{"StdoutAndStderrClosed", Stdio::CloseStdoutAndStderr, 0},
                    DescriptorCase{"StdoutAndStderrClosedThenSigterm", Stdio::CloseStdoutAndStderr,
                                   SIGTERM},
                    DescriptorCase{"BrokenPipe", Stdio::BrokenPipe, 0},
                    DescriptorCase{"BrokenPipeThenSighup", Stdio::BrokenPipe, SIGHUP}),
    [](const auto& info) { return std::string(info.param.name); });

// An ending signal from main's first instruction on, before the window is up
// or while it opens: always status 0, never a run that goes on. Each signal
// is sent at 20 moments, 0 to 57 ms after the program blocked it (its very
// first act), which spans the start before the window and its opening.
class DesktopEarlySignal : public DesktopSession, public testing::WithParamInterface<int> {};

// A failure means a signal in the program's first moments was lost or ended it with another status.
TEST_P(DesktopEarlySignal, EndsItWithStatusZeroAtAnyMoment) {
  const int sig = GetParam();
  for (int run = 0; run < 20; ++run) {
    auto wordpal = start();
    ASSERT_TRUE(wordpal->wait_until_blocked(sig, 10s)) << "run " << run << ": never blocked it";
    std::this_thread::sleep_for(std::chrono::microseconds(run * 3000));
    wordpal->signal(sig);
    EXPECT_EQ(wordpal->wait(5s), std::optional<int>(0))
        << "run " << run << ", " << run * 3 << " ms";
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, DesktopEarlySignal, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST(DesktopNoDisplay, SaysSoInOneLineAndExitsWithStatus4) {
  Child wordpal({WORDPAL_EXE}, "", {{"WAYLAND_DISPLAY", ""}});
  ASSERT_EQ(wordpal.wait(10s), std::optional<int>(4));
  std::ifstream err(wordpal.stderr_file());
  std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("no display"), std::string::npos) << text;
  EXPECT_NE(text.find("--headless"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

}  // namespace
}  // namespace wordpal::desktop_test
