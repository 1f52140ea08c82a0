#pragma once
// Ctrl-C (SIGINT), SIGTERM and SIGHUP (the terminal closed) end the desktop
// program with status 0, whenever they come: before the window exists, while
// it waits for a key with no timeout, in the middle of a note. SDL's own
// handler only notes a signal for the next event pump, and a signal may land
// on any thread, so neither would wake a blocked wait. Instead the signals
// are blocked in every thread from main's first instruction, and one thread
// takes them with sigwait(): it remembers that one came, and once the host
// can act on it, calls the host's wake-up (the desktop posts a quit event to
// its own queue), which wakes the waiting main thread.
//
//   block_ending_signals();          // first thing in main
//   host_common::SignalWatch signals;  // before any other thread starts
//   ... if (signals.signalled()) return 0;   // before the window opens
//   make_sdl_host(signals, error)    // arms it once its events run

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <functional>
#include <mutex>

namespace wordpal::host_common {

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

  // From now on a signal calls `wake` on the watch's own thread (so it must
  // be safe to call from any thread); one that came before calls it at once.
  void arm(std::function<void()> wake);
  // Before what `wake` touches goes away: once this returns `wake` is never
  // called again, and signals are only remembered.
  void disarm();

 private:
  static void* run(void* self);
  void wake_if_armed();

  sigset_t signals_{};
  pthread_t thread_{};
  bool started_ = false;
  std::atomic<bool> signalled_{false};
  std::mutex wake_lock_;  // held while `wake_` is called or changed
  std::function<void()> wake_;
  std::atomic<bool> stopping_{false};
};

}  // namespace wordpal::host_common
