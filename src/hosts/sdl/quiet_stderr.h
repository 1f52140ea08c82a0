#pragma once
// Holds standard error shut for a while. The libraries SDL loads to find a
// display or a sound card (Wayland, ALSA) print their own complaints while
// probing; the host says what matters itself, in one line.

namespace wordpal::sdl {

class QuietStderr {
 public:
  QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;
  ~QuietStderr();

 private:
  int saved_ = -1;
};

}  // namespace wordpal::sdl
