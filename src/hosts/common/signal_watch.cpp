#include "signal_watch.h"

#include <utility>

namespace wordpal::host_common {

sigset_t ending_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

void block_ending_signals() {
  const sigset_t set = ending_signals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

SignalWatch::SignalWatch() : signals_(ending_signals()) {
  // One already pending counts at once, before the thread gets to take it.
  sigset_t pending;
  if (sigpending(&pending) == 0) {
    for (int s : {SIGINT, SIGTERM, SIGHUP}) {
      if (sigismember(&pending, s) == 1) signalled_.store(true);
    }
  }
  started_ = pthread_create(&thread_, nullptr, &SignalWatch::run, this) == 0;
  // With no thread to take them, the signals keep their ordinary action.
  if (!started_) pthread_sigmask(SIG_UNBLOCK, &signals_, nullptr);
}

SignalWatch::~SignalWatch() {
  if (!started_) return;
  stopping_.store(true);
  // Wakes the sigwait below; the signal is blocked, so it goes nowhere else.
  pthread_kill(thread_, SIGTERM);
  pthread_join(thread_, nullptr);
}

void SignalWatch::arm(std::function<void()> wake) {
  std::lock_guard lock(wake_lock_);
  wake_ = std::move(wake);
  // Under the lock the thread cannot be between noting a signal and looking
  // for a wake-up, so a signal coming now wakes the host at least once
  // (twice does no harm).
  if (signalled_.load()) wake_();
}

void SignalWatch::disarm() {
  std::lock_guard lock(wake_lock_);
  wake_ = nullptr;
}

void SignalWatch::wake_if_armed() {
  std::lock_guard lock(wake_lock_);
  if (wake_) wake_();
}

void* SignalWatch::run(void* self) {
  auto& watch = *static_cast<SignalWatch*>(self);
  for (;;) {
    int signal = 0;
    if (sigwait(&watch.signals_, &signal) != 0) continue;
    if (watch.stopping_.load()) return nullptr;
    watch.signalled_.store(true);
    watch.wake_if_armed();
  }
}

}  // namespace wordpal::host_common
