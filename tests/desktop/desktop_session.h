#pragma once
// Runs the real wordpal binary in a window on a private Xvfb server: types
// keys with xdotool, looks at the window through Xlib, closes it as a window
// manager would, and compares what it shows with the headless host's screens.

// Before Xlib, whose macros (None, Bool) would break GoogleTest's own names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wordpal::desktop_test {

// Why the sessions cannot run here (a tool is missing), or empty.
std::string missing_tools();

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB
  uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A PNG file, or an empty image.
Image load_png(const std::filesystem::path& file);

// An X server of its own, 1280x1024, on a free display number.
class Xvfb {
 public:
  Xvfb();
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  bool ok() const { return display_ != nullptr; }
  const std::string& name() const { return name_; }  // ":N"
  Display* display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
  Display* display_ = nullptr;
};

// Where a child's standard output and error go.
enum class Stdio {
  Files,                 // output to /dev/null, errors to stderr_file()
  CloseStderr,           // `2>&-`
  CloseStdoutAndStderr,  // `>&- 2>&-`
  BrokenPipe,            // both into a pipe nobody reads: `2>&1 | true`
};

// A process started with DISPLAY set and extra environment variables.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::string& display,
        const std::map<std::string, std::string>& env = {}, Stdio stdio = Stdio::Files);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  pid_t pid() const { return pid_; }
  // The exit status, or nothing when it is still running at the deadline
  // (a death by signal gives 128 + the signal).
  std::optional<int> wait(std::chrono::milliseconds timeout);
  void signal(int sig);
  // Waits until the process blocks `sig` (as /proc shows its main thread's
  // mask); false at the deadline or when it ended.
  bool wait_until_blocked(int sig, std::chrono::milliseconds timeout);
  const std::filesystem::path& stderr_file() const { return stderr_file_; }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::filesystem::path stderr_file_;
};

// What the child has written to standard error so far (Stdio::Files).
std::string said(const Child& child);

// Runs a shell command with DISPLAY set; its exit status.
int run_with_display(const std::string& display, const std::string& command);

// The top-level window titled exactly "WordPal", waiting up to `timeout`.
std::optional<Window> find_window(Display* display, std::chrono::milliseconds timeout);

// The window's contents as they are on the screen.
Image screenshot(Display* display, Window window);

// Sends WM_DELETE_WINDOW, as a window manager's close button does.
void close_window(Display* display, Window window);

// Presses keys with xdotool (xdotool key names, e.g. "space", "Return").
void press(const std::string& display, Window window, const std::string& keys);

// How many pixel centres of `expected` (the headless host's screen, one pixel
// per CGA pixel, or 640x200 for text) differ in the window's 4:3 letter-box.
// Rows of `expected` from `skip_from` to `skip_to` are left out.
int mismatches(const Image& window, const Image& expected, int skip_from = -1, int skip_to = -1);

// The colour at the centre of CGA pixel (x, y) of a 320x200 screen as the
// window's 4:3 letter-box shows it; 0 for an empty image.
uint32_t screen_pixel(const Image& window, int x, int y);

// Takes screenshots until one satisfies `shows`: true then, false once
// `timeout` passes. The bound is generous on purpose: a loaded machine makes
// the wait longer, never wrong.
bool wait_until_shown(Display* display, Window window,
                      const std::function<bool(const Image&)>& shows,
                      std::chrono::milliseconds timeout);

// The start-up jingle as the window reports it: the logo's light grey
// background appears with the jingle's first note and stays until the last
// note has played (the window keeps its frames in step with the notes).
bool wait_for_jingle_start(Display* display, Window window, std::chrono::milliseconds timeout);
bool wait_for_jingle_end(Display* display, Window window, std::chrono::milliseconds timeout);

// Takes screenshots until the window shows `expected` or `timeout` passes;
// the mismatches of the last one.
int wait_for_screen(Display* display, Window window, const Image& expected,
                    std::chrono::milliseconds timeout, int skip_from = -1, int skip_to = -1);

// Runs the headless host with this script (and `options`, already quoted
// for the shell) and returns its screens by name.
std::map<std::string, Image> headless_screens(const std::string& script,
                                              const std::vector<std::string>& names,
                                              const std::string& options = "");

// A fresh directory for one test's files under the build directory.
std::filesystem::path scratch_dir(const std::string& name);

// Samples of a raw little-endian 16-bit recording.
std::vector<int16_t> read_raw_samples(const std::filesystem::path& file);

// What every session of the binary in a window starts from: the tools it
// needs, and an X server of its own in server_. The test is skipped, saying
// why, when a tool is missing or Xvfb does not start; a fixture that needs
// more (a sound server) names its tools in missing() and, after this
// SetUp, goes on only when !IsSkipped().
class WindowSession : public testing::Test {
 protected:
  void SetUp() override;
  // Why the sessions cannot run here, or empty: missing_tools() by default.
  virtual std::string missing() const { return missing_tools(); }

  // Closes the window as its close button does: the run ends with status 0
  // within 5 s (what it said on standard error otherwise).
  void close_ends_it(Child& wordpal, Window window);

  std::unique_ptr<Xvfb> server_;
};

}  // namespace wordpal::desktop_test
