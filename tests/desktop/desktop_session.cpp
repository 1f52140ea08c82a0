/*
 * Test helpers that run the program under a private Xvfb server and watch it from outside. They
 * start a child process with its own display, environment and stderr file, find its window in the
 * X tree, and take screenshots. Screenshots are compared with expected screens sampled through
 * sdl::letterbox. Xvfb and Child own their processes and reap them in their destructors. Waits
 * poll against a steady-clock deadline, so a slow machine lengthens a test only up to its bound.
 */
#include "desktop_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "cga_colours.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "window_layout.h"

namespace wordpal::desktop_test {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The shell's command -v exits 0 when the tool is found.
bool have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Uses the shell's convention: a death by signal gives 128 plus the signal number, e.g. SIGKILL
// (9) gives 137; anything else gives -1.
int decode_status(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

// An empty string means both tools are present; otherwise it names the first missing one, with
// Xvfb checked before xdotool.
std::string missing_tools() {
  for (const char* tool : {"Xvfb", "xdotool"}) {
    if (!have(tool))
      return std::string(tool) + " is not installed (scripts/install-deps.sh test installs it)";
  }
  return {};
}

Image load_png(const fs::path& file) {
  Image image;
  int channels = 0;
  // The last argument forces 3 channels, so grey or alpha PNGs come back as RGB; the file's own
  // channel count lands in channels and is ignored.
  unsigned char* data = stbi_load(file.c_str(), &image.width, &image.height, &channels, 3);
  if (!data) return {};
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    // Each pixel is packed as 0xRRGGBB, compared channel by channel with screenshot's masked
    // values.
    image.pixels[i] =
        uint32_t(data[3 * i]) << 16 | uint32_t(data[3 * i + 1]) << 8 | data[3 * i + 2];
  }
  stbi_image_free(data);
  return image;
}

Xvfb::Xvfb() {
  // The pipe carries the display number Xvfb chooses itself through -displayfd, so no fixed number
  // can clash with another server.
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDOUT_FILENO);
    dup2(devnull, STDERR_FILENO);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    // Reached only if exec fails; _exit skips the parent's copied atexit handlers and stdio
    // buffers.
    _exit(127);
  }
  // The parent drops its write end, so the read sees end of file once Xvfb exits or closes its
  // copy.
  close(fds[1]);
  std::string number;
  // Until Xvfb says its display or ends (the pipe then closes): on a busy
  // machine its start (the keymap's compilation) took more than the 10 s
  // once allowed here, and the window tests were skipped for it. The bound
  // is only against an Xvfb that hangs.
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, 120000) > 0) {
    char c;
    // Reads one byte at a time until the newline, e.g. "99\n" gives display :99.
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  // With no number nothing is opened, but the destructor still ends the process whenever the fork
  // succeeded.
  if (number.empty()) return;
  name_ = ":" + number;
  display_ = XOpenDisplay(name_.c_str());
}

Xvfb::~Xvfb() {
  if (display_) XCloseDisplay(display_);
  // pid_ > 0 excludes the child side and a failed fork (-1); waitpid reaps the server so no zombie
  // remains.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

Child::Child(const std::vector<std::string>& argv, const std::string& display,
             const std::map<std::string, std::string>& env, Stdio stdio) {
  // The name joins this process's pid and the object's address, so Child objects alive at once in
  // one test process get distinct stderr files and config directories.
  stderr_file_ =
      fs::temp_directory_path() / ("wordpal-desktop-" + std::to_string(getpid()) + "-" +
                                   std::to_string(reinterpret_cast<uintptr_t>(this)) + ".err");
  pid_ = fork();
  if (pid_ == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // The user's settings are the test's own (empty unless it says otherwise):
    // a developer's remembered voice must not speak in every session.
    const std::string config = stderr_file_.string() + ".config";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // Applied after the three fixed variables, so env can override any of them.
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    const int err = open(stderr_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) dup2(err, STDERR_FILENO);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDOUT_FILENO);
    // The Close cases leave the standard descriptors shut. BrokenPipe points both at a pipe whose
    // read end is already closed, so writes meet SIGPIPE or EPIPE.
    switch (stdio) {
      case Stdio::Files: break;
      case Stdio::CloseStdoutAndStderr: close(STDOUT_FILENO); [[fallthrough]];
      case Stdio::CloseStderr: close(STDERR_FILENO); break;
      case Stdio::BrokenPipe: {
        int fds[2];
        if (pipe(fds) == 0) {
          close(fds[0]);
          dup2(fds[1], STDOUT_FILENO);
          dup2(fds[1], STDERR_FILENO);
          close(fds[1]);
        }
        break;
      }
    }
    // Nothing else of ours open: the closed numbers stay free for the child.
    if (err > STDERR_FILENO) close(err);
    if (devnull > STDERR_FILENO) close(devnull);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // argv[0] must be a path, since execv does not search PATH; 127 is the shell's code for a
    // command that could not run.
    execv(args[0], args.data());
    _exit(127);
  }
}

Child::~Child() {
  // Once wait has collected the status, the pid may already belong to another process, so it is
  // not killed.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  // Errors are ignored because either file may never have been made, e.g. when exec failed.
  std::error_code ec;
  fs::remove(stderr_file_, ec);
  fs::remove_all(stderr_file_.string() + ".config", ec);
}

std::optional<int> Child::wait(std::chrono::milliseconds timeout) {
  // The status is cached because a second waitpid on a reaped pid would fail.
  if (status_) return status_;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    // WNOHANG with a 20 ms sleep keeps the timeout; one check happens even with a zero timeout.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = decode_status(status);
      return status_;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(20ms);
  }
}

// Does nothing once reaped, for the same pid-reuse reason as the destructor.
void Child::signal(int sig) {
  if (pid_ > 0 && !status_) kill(pid_, sig);
}

// SigBlk in /proc/<pid>/status is a hex mask where signal n is bit n - 1, e.g. SIGTERM (15) is
// 0x4000. Returns false on timeout, or when the status file cannot be opened or shows a zombie,
// since the signal can then never become blocked.
bool Child::wait_until_blocked(int sig, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  const unsigned long long bit = 1ULL << (sig - 1);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    bool zombie = !status;
    while (std::getline(status, line)) {
      if (line.starts_with("State:") && line.find('Z') != std::string::npos) zombie = true;
      // substr(7) drops "SigBlk:"; stoull skips the tab before the hex digits.
      if (line.starts_with("SigBlk:") && (std::stoull(line.substr(7), nullptr, 16) & bit))
        return true;
    }
    if (zombie) return false;
    std::this_thread::sleep_for(100us);  // a poll, not a spin
  }
  return false;
}

// Runs through the shell, so command may hold several words; system's raw status decodes like
// waitpid's.
int run_with_display(const std::string& display, const std::string& command) {
  const int status = std::system(("DISPLAY=" + display + " " + command).c_str());
  return decode_status(status);
}

// Searches only direct children of the root for a viewable window titled exactly WordPal, every 20
// ms until the deadline.
std::optional<Window> find_window(Display* display, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    Window root_return, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root_return, &parent, &children, &count)) {
      std::optional<Window> found;
      for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        // XFetchName can succeed yet give a null name, so both are checked; a fetched name is
        // freed whether it matched or not.
        if (XFetchName(display, children[i], &name) && name) {
          if (std::string(name) == "WordPal" &&
              XGetWindowAttributes(display, children[i], &attributes) &&
              attributes.map_state == IsViewable) {
            found = children[i];
          }
          XFree(name);
        }
      }
      if (children) XFree(children);
      if (found) return found;
    }
    std::this_thread::sleep_for(20ms);
  }
  return std::nullopt;
}

Image screenshot(Display* display, Window window) {
  XWindowAttributes attributes;
  // A window that is gone gives an empty image instead of an error.
  if (!XGetWindowAttributes(display, window, &attributes)) return {};
  XImage* x =
      XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!x) return {};
  Image image;
  image.width = attributes.width;
  image.height = attributes.height;
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x0 = 0; x0 < image.width; ++x0) {
      image.pixels[static_cast<std::size_t>(y) * image.width + x0] =
          static_cast<uint32_t>(XGetPixel(x, x0, y)) & 0xFFFFFFu;
    }
  }
  XDestroyImage(x);
  return image;
}

// Sends the WM_DELETE_WINDOW message a window manager sends for a close button, straight to the
// window. XFlush pushes it out at once.
void close_window(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

// The window id goes to xdotool in decimal; keys are space-separated xdotool key names, passed to
// the shell unquoted.
void press(const std::string& display, Window window, const std::string& keys) {
  run_with_display(display, "xdotool key --window " + std::to_string(window) + " " + keys);
}

// Counts expected pixels whose window pixel differs by more than 8 in any channel, skipping rows
// skip_from to skip_to. Each expected pixel is sampled at its centre inside the letterbox box,
// e.g. for a 640-wide box at x 0 and a 320-wide screen, x 10 maps to 10.5 * 640 / 320 = 21.
int mismatches(const Image& window, const Image& expected, int skip_from, int skip_to) {
  // An empty image on either side returns one more than the pixel count, so it is never zero and
  // never passes.
  if (window.width == 0 || expected.width == 0) return expected.width * expected.height + 1;
  const sdl::Rect box = sdl::letterbox({window.width, window.height});
  int wrong = 0;
  for (int y = 0; y < expected.height; ++y) {
    if (y >= skip_from && y <= skip_to) continue;
    const int wy = box.y + static_cast<int>((y + 0.5) * box.h / expected.height);
    for (int x = 0; x < expected.width; ++x) {
      const int wx = box.x + static_cast<int>((x + 0.5) * box.w / expected.width);
      const uint32_t a = window.at(wx, wy), b = expected.at(x, y);
      int diff = 0;
      for (int shift : {0, 8, 16})
        diff = std::max(diff, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
      if (diff > 8) ++wrong;
    }
  }
  return wrong;
}

// Samples the centre of pixel (x, y) of the 320x200 screen inside the window; an empty image gives
// 0.
uint32_t screen_pixel(const Image& window, int x, int y) {
  if (window.width == 0) return 0;
  const sdl::Rect box = sdl::letterbox({window.width, window.height});
  return window.at(box.x + static_cast<int>((x + 0.5) * box.w / 320),
                   box.y + static_cast<int>((y + 0.5) * box.h / 200));
}

// Checks at least once even with a zero timeout, then every 20 ms.
bool wait_until_shown(Display* display, Window window,
                      const std::function<bool(const Image&)>& shows,
                      std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  do {
    if (shows(screenshot(display, window))) return true;
    std::this_thread::sleep_for(20ms);
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

namespace {

// Bottom left, below the logo (320x192 at the top) and left of the loading
// text that follows the jingle (row 24, columns 1 to 38): the background.
bool logo_background(const Image& window) {
  // Pixel (4, 196) lies below the logo's 192 rows, so it shows colour 7 only while that screen is
  // up.
  return window.width > 0 && screen_pixel(window, 4, 196) == wordpal::cga_colour(7);
}

}  // namespace

bool wait_for_jingle_start(Display* display, Window window, std::chrono::milliseconds timeout) {
  return wait_until_shown(display, window, logo_background, timeout);
}

// Both waits share one deadline: the second gets only what the first left, clamped at zero so it
// still checks once.
bool wait_for_jingle_end(Display* display, Window window, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  if (!wait_for_jingle_start(display, window, timeout)) return false;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return wait_until_shown(
      display, window,
      [](const Image& image) { return image.width > 0 && !logo_background(image); },
      std::max(left, 0ms));
}

// Returns 0 on a match, otherwise the last attempt's mismatch count for the failure message;
// retries every 100 ms.
int wait_for_screen(Display* display, Window window, const Image& expected,
                    std::chrono::milliseconds timeout, int skip_from, int skip_to) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int wrong = 0;
  do {
    wrong = mismatches(screenshot(display, window), expected, skip_from, skip_to);
    if (wrong == 0) return 0;
    std::this_thread::sleep_for(100ms);
  } while (std::chrono::steady_clock::now() < deadline);
  return wrong;
}

// Lives under the build directory with the pid appended; anything left there by an earlier run
// with the same pid is removed first.
fs::path scratch_dir(const std::string& name) {
  const fs::path dir =
      fs::path(WORDPAL_BINARY_DIR) / "tests" / "desktop" / (name + "-" + std::to_string(getpid()));
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  return dir;
}

// Everything the child has written to stderr so far, used as failure context.
std::string said(const Child& child) {
  std::ifstream err(child.stderr_file());
  return {std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>()};
}

void WindowSession::SetUp() {
  const std::string why = missing();
  // A non-empty reason skips the test before any server starts.
  if (!why.empty()) GTEST_SKIP() << why;
  server_ = std::make_unique<Xvfb>();
  if (!server_->ok()) GTEST_SKIP() << "Xvfb did not start";
}

void WindowSession::close_ends_it(Child& wordpal, Window window) {
  close_window(server_->display(), window);
  // A close request must end the program with status 0 within 5 s; the child's stderr is shown on
  // failure.
  EXPECT_EQ(wordpal.wait(5s), std::optional<int>(0)) << said(wordpal);
}

// The program's exit status is not checked: a screen it did not write comes back as an empty
// Image, and the comparison then fails. Single quotes keep spaces in paths intact.
std::map<std::string, Image> headless_screens(const std::string& script,
                                              const std::vector<std::string>& names,
                                              const std::string& options) {
  const fs::path dir = scratch_dir("headless");
  { std::ofstream(dir / "session.script") << script; }
  const std::string command = std::string("'") + WORDPAL_EXE + "' --headless " + options +
                              " --script '" + (dir / "session.script").string() + "' --out '" +
                              (dir / "out").string() + "' >/dev/null 2>&1";
  std::system(command.c_str());
  std::map<std::string, Image> screens;
  for (const auto& name : names) screens[name] = load_png(dir / "out" / (name + ".png"));
  std::error_code ec;
  fs::remove_all(dir, ec);
  return screens;
}

// Assembles little-endian 16-bit samples whatever the host's byte order; an odd trailing byte is
// dropped.
std::vector<int16_t> read_raw_samples(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);
  }
  return samples;
}

}  // namespace wordpal::desktop_test
