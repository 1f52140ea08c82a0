#pragma once
// SDL's video and event subsystems, for as long as the host lives.

#include <string>

namespace wordpal::sdl {

class VideoLibrary {
 public:
  VideoLibrary() = default;
  VideoLibrary(const VideoLibrary&) = delete;
  VideoLibrary& operator=(const VideoLibrary&) = delete;
  // Shuts SDL down if open() started it (not after another client destroyed
  // the window: see window_destroyed.h).
  ~VideoLibrary();

  // Starts SDL's video on a real display; false with a one-line reason
  // when there is none (SDL's drivers that draw nowhere count only when
  // asked for by name).
  bool open(std::string& error);

 private:
  bool open_ = false;
};

}  // namespace wordpal::sdl
