#pragma once
// Ctrl-C (SIGINT), SIGTERM and SIGHUP (the terminal closed) end the desktop
// program with status 0, whenever they come: before the window exists, while
// it waits for a key with no timeout, in the middle of a note. SDL's own
// handler only notes a signal for the next event pump, and a signal may land
// on any thread, so neither would wake a blocked wait. Instead the signals
// are blocked in every thread from main's first instruction, and one thread
// takes them with sigwait(): it remembers that one came, and once the host
// can act on it, posts SDL_QUIT, which wakes the waiting main thread.
//
//   block_ending_signals();          // first thing in main
//   sdl::SignalWatch signals;        // before any other thread starts
//   ... if (signals.signalled()) return 0;   // before the window opens
//   make_sdl_host(signals, error)    // arms it once SDL's events run

#include <pthread.h>
#include <signal.h>

#include <atomic>

namespace wordpal::sdl {

// SIGINT, SIGTERM and SIGHUP.
sigset_t ending_signals();

// Blocks the ending signals in the calling thread and in every thread it
// starts from now on; one that comes stays pending until it is taken.
void block_ending_signals();

class SignalWatch {
 public:
  // Starts the thread that takes the ending signals. They must be blocked
  // already (block_ending_signals), in this thread and every other.
  SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;
  // Stops the thread; the signals stay blocked.
  ~SignalWatch();

  // Whether an ending signal has come since the watch started (or was
  // pending when it started).
  bool signalled() const { return signalled_.load(); }

  // From now on a signal posts SDL_QUIT (SDL's events must be running); one
  // that came before is posted at once.
  void arm();
  // Before SDL's events stop: signals are only remembered again.
  void disarm() { armed_.store(false); }

 private:
  static void* run(void* self);
  static void post_quit();

  sigset_t signals_{};
  pthread_t thread_{};
  bool started_ = false;
  std::atomic<bool> signalled_{false};
  std::atomic<bool> armed_{false};
  std::atomic<bool> stopping_{false};
};

}  // namespace wordpal::sdl
