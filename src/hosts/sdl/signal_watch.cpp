/*
 * A watcher thread takes SIGINT and SIGTERM with sigwait() and, while armed, pushes SDL_QUIT for
 * each. The constructor blocks them first and restores the saved mask at destruction.
 */
#include "signal_watch.h"

#include <SDL.h>

namespace wordpal::sdl {

SignalWatch::SignalWatch() {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals_, &old_mask_);
  started_ = pthread_create(&thread_, nullptr, &SignalWatch::run, this) == 0;
}

SignalWatch::~SignalWatch() {
  if (started_) {
    stopping_.store(true);
    // The thread's own SIGTERM ends its sigwait(), so it sees stopping_ and returns before the
    // join.
    pthread_kill(thread_, SIGTERM);
    pthread_join(thread_, nullptr);
  }
  pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
}

void* SignalWatch::run(void* self) {
  auto& watch = *static_cast<SignalWatch*>(self);
  for (;;) {
    int signal = 0;
    if (sigwait(&watch.signals_, &signal) != 0) continue;
    if (watch.stopping_.load()) return nullptr;
    if (watch.armed_.load()) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  }
}

}  // namespace wordpal::sdl
