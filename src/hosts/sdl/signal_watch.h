#pragma once
// Ctrl-C (SIGINT) and SIGTERM from the terminal end the program at once, also
// while it waits for a key with no timeout. SDL's own handler only notes the
// signal for the next event pump, and the signal may land on the audio
// thread, so neither would wake a blocked wait. Instead both signals are
// blocked in every thread and one thread takes them with sigwait() and posts
// SDL_QUIT, which wakes the waiting main thread.

#include <pthread.h>
#include <signal.h>

#include <atomic>

namespace wordpal::sdl {

class SignalWatch {
 public:
  // Must come before SDL starts its threads, so that they inherit the mask.
  SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;
  // Stops the thread and gives the calling thread its old signal mask back.
  ~SignalWatch();

  // From now on a signal posts SDL_QUIT (SDL's events must be running).
  void arm() { armed_.store(true); }

 private:
  static void* run(void* self);

  sigset_t signals_{};
  sigset_t old_mask_{};
  pthread_t thread_{};
  bool started_ = false;
  std::atomic<bool> armed_{false};
  std::atomic<bool> stopping_{false};
};

}  // namespace wordpal::sdl
