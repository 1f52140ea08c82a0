// Which X events and errors say the window is gone: a DestroyNotify for the
// window itself, and the errors that requests on it raise once it is gone.
// Everything else, about the window or another one, leaves the run going.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "x11_window_events.h"

namespace wordpal::sdl {
namespace {

constexpr XID kOurs = 0x3a00007;
constexpr XID kOther = 0x3a00012;

TEST(XWindowEvents, OnlyOurWindowsOwnDestroyEndsTheRun) {
  struct Row {
    std::string what;
    int type;
    XID event_window;  // the window told (ours for a child's destruction)
    XID window;        // the window the note is about
    bool ends;
  };
  const std::vector<Row> rows = {
      {"our window destroyed", DestroyNotify, kOurs, kOurs, true},
      {"a child of ours destroyed", DestroyNotify, kOurs, kOther, false},
      {"another window destroyed", DestroyNotify, kOther, kOther, false},
      {"our window unmapped (minimised)", UnmapNotify, kOurs, kOurs, false},
      {"our window reparented", ReparentNotify, kOurs, kOurs, false},
  };
  for (const Row& r : rows) {
    XEvent event{};
    event.type = r.type;
    // Every note of a window's structure has the told window and the one it
    // is about at the same places.
    event.xdestroywindow.event = r.event_window;
    event.xdestroywindow.window = r.window;
    EXPECT_EQ(destroys_window(event, kOurs), r.ends) << r.what;
  }
}

TEST(XWindowEvents, ErrorsAboutTheGoneWindowAreTaken) {
  struct Row {
    std::string what;
    unsigned char code;
    XID resource;
    bool taken;
  };
  const std::vector<Row> rows = {
      {"a window request on it", BadWindow, kOurs, true},
      {"a drawing on it", BadDrawable, kOurs, true},
      {"a window request on another", BadWindow, kOther, false},
      {"another error about it", BadMatch, kOurs, false},
      {"an allocation failing", BadAlloc, kOurs, false},
  };
  for (const Row& r : rows) {
    XErrorEvent error{};
    error.type = 0;
    error.error_code = r.code;
    error.resourceid = r.resource;
    EXPECT_EQ(error_about_window(error, kOurs), r.taken) << r.what;
  }
}

}  // namespace
}  // namespace wordpal::sdl
