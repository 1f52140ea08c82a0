// A window destroyed by another client (as `xdotool windowclose` does, or a
// window manager's kill) ends the run as the close button does: status 0,
// and no Xlib error on standard error, whether it goes during a note or at a
// key prompt.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "desktop_session.h"

namespace wordpal::desktop_test {
namespace {
using namespace std::chrono_literals;

// A failure means a window destroyed under the program left it running or ended it otherwise than a
// close would.
TEST(WindowDestroyed, EndsTheRunLikeAClosedWindow) {
  const std::string missing = missing_tools();
  if (!missing.empty()) GTEST_SKIP() << missing;
  Xvfb server;
  if (!server.ok()) GTEST_SKIP() << "Xvfb did not start";
  const auto menu = headless_screens("shot title space shot menu", {"menu"})["menu"];
  struct Case {
    const char* when;
    bool at_menu;
  };
  for (const Case& c : {Case{"during the jingle", false}, Case{"at the menu's key prompt", true}}) {
    Child wordpal({WORDPAL_EXE}, server.name(), {{"SDL_AUDIODRIVER", "dummy"}});
    const auto window = find_window(server.display(), 10s);
    ASSERT_TRUE(window) << c.when;
    if (c.at_menu) {
      press(server.name(), *window, "space");  // the jingle's notes are queued; the title takes it
      ASSERT_EQ(wait_for_screen(server.display(), *window, menu, 15s), 0) << c.when;
    } else {
      std::this_thread::sleep_for(1500ms);
    }
    EXPECT_EQ(run_with_display(server.name(), "xdotool windowclose " + std::to_string(*window)), 0);
    EXPECT_EQ(wordpal.wait(5s), std::optional<int>(0)) << c.when;
    std::ifstream err(wordpal.stderr_file());
    const std::string said((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_EQ(said.find("X Error"), std::string::npos) << c.when << ": " << said;
  }
}

}  // namespace
}  // namespace wordpal::desktop_test
