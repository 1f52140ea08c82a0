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

class DesktopSession : public testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = missing_tools();
    if (!missing.empty()) GTEST_SKIP() << missing;
    server_ = std::make_unique<Xvfb>();
    if (!server_->ok()) GTEST_SKIP() << "Xvfb did not start";
  }

  std::unique_ptr<Child> start(const std::map<std::string, std::string>& env = {}) {
    std::map<std::string, std::string> all{{"SDL_AUDIODRIVER", "dummy"}};
    for (const auto& [k, v] : env) all[k] = v;
    return std::make_unique<Child>(std::vector<std::string>{WORDPAL_EXE}, server_->name(), all);
  }

  std::unique_ptr<Xvfb> server_;
};

TEST_F(DesktopSession, ShowsTheHeadlessScreensForTheSameKeysAndClosesCleanly) {
  auto screens = headless_screens("shot title space shot menu space shot menu2 enter shot question",
                                  {"title", "menu", "menu2", "question"});
  for (const auto& [name, image] : screens) ASSERT_GT(image.width, 0) << "no headless " << name;

  auto wordpal = start();
  const auto window = find_window(server_->display(), 10s);
  ASSERT_TRUE(window) << "no window";
  // The title follows the 5.15 s jingle and stays about 4.5 s.
  EXPECT_EQ(wait_for_screen(server_->display(), *window, screens["title"], 12s), 0) << "title";
  press(server_->name(), *window, "space");
  EXPECT_EQ(wait_for_screen(server_->display(), *window, screens["menu"], 5s), 0) << "menu";
  press(server_->name(), *window, "space");
  EXPECT_EQ(wait_for_screen(server_->display(), *window, screens["menu2"], 5s), 0) << "menu, arrow on 2";
  // Resized to a wide window: the same screen, letter-boxed at 4:3.
  run_with_display(server_->name(), "xdotool windowsize " + std::to_string(*window) + " 900 500");
  EXPECT_EQ(wait_for_screen(server_->display(), *window, screens["menu2"], 5s), 0) << "resized";
  EXPECT_EQ(screenshot(server_->display(), *window).width, 900);
  press(server_->name(), *window, "Return");
  EXPECT_EQ(wait_for_screen(server_->display(), *window, screens["question"], 5s, kCaptionTop,
                            kCaptionBottom),
            0)
      << "first question of activity 2";

  close_window(server_->display(), *window);
  EXPECT_EQ(wordpal->wait(5s), std::optional<int>(0));
}

TEST_F(DesktopSession, CtrlCInTheTerminalEndsItInTheMiddleOfANote) {
  auto wordpal = start();
  ASSERT_TRUE(find_window(server_->display(), 10s));
  std::this_thread::sleep_for(1500ms);  // inside the jingle
  wordpal->signal(SIGINT);
  EXPECT_EQ(wordpal->wait(3s), std::optional<int>(0));
}

TEST_F(DesktopSession, SigtermAtAKeyPromptEndsItAtOnce) {
  auto screens = headless_screens("shot title space shot menu", {"menu"});
  auto wordpal = start();
  const auto window = find_window(server_->display(), 10s);
  ASSERT_TRUE(window);
  press(server_->name(), *window, "space");  // typed during the intro: dropped
  std::this_thread::sleep_for(7s);
  press(server_->name(), *window, "space");  // ends the title wait
  ASSERT_EQ(wait_for_screen(server_->display(), *window, screens["menu"], 8s), 0);
  std::this_thread::sleep_for(300ms);
  wordpal->signal(SIGTERM);
  EXPECT_EQ(wordpal->wait(3s), std::optional<int>(0));
}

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
