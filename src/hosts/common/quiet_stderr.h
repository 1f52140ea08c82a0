#pragma once
// Holds standard error shut for a while. The libraries SDL loads to find a
// display or a sound card (Wayland, ALSA) print their own complaints while
// probing; the host says what matters itself, in one line.
//
// Descriptor 2 keeps a file open on it throughout (/dev/null while quiet),
// so that nothing SDL opens meanwhile (the X connection) can take the number
// and be replaced when standard error comes back. When descriptor 2 is not
// open at all it is left alone.

namespace wordpal::host_common {

class QuietStderr {
 public:
  QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;
  ~QuietStderr();

 private:
  int saved_ = -1;  // a copy of what descriptor 2 was, above 2
};

}  // namespace wordpal::host_common
