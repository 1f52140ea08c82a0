// The sound thread's real-time scheduling: granted only with the cap on
// real-time CPU time in place, refused without changing anything. Each case
// runs in a child process, whose limits and threads are its own.
#include "realtime_thread.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace wordpal::sdl {
namespace {

// Runs `check` in a child; its status: 0 when every condition held, else
// the number of the first that failed.
int in_child(int (*check)()) {
  const pid_t child = fork();
  if (child == 0) _exit(check());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST(RealtimeThread, GrantedOnlyToTheCallingThreadAndCapped) {
  const int failed = in_child([] {
    rlimit limit{};
    bool granted = false;
    int other = -1;
    std::thread([&] {
      granted = make_thread_realtime();
      if (granted && (sched_getscheduler(0) & ~SCHED_RESET_ON_FORK) != SCHED_RR) granted = false;
    }).join();
    other = sched_getscheduler(0);
    if (!granted) return geteuid() == 0 ? 1 : 0;  // only a privileged run must be granted
    if (other != SCHED_OTHER) return 2;
    if (getrlimit(RLIMIT_RTTIME, &limit) != 0 || limit.rlim_cur > 200'000) return 3;
    return 0;
  });
  EXPECT_EQ(failed, 0);
}

TEST(RealtimeThread, RefusedByTheLimitsChangesNothing) {
  const int failed = in_child([] {
    // No real-time priority allowed at all, as for most desktop users.
    rlimit none{0, 0};
    if (setrlimit(RLIMIT_RTPRIO, &none) != 0) return 1;
    if (geteuid() == 0) {
      // Root may set any priority whatever the limit: drop the privilege.
      if (setuid(65534) != 0) return 0;  // no such user here: nothing to check
    }
    rlimit before{}, after{};
    getrlimit(RLIMIT_RTTIME, &before);
    if (make_thread_realtime()) return 2;
    if (sched_getscheduler(0) != SCHED_OTHER) return 3;
    getrlimit(RLIMIT_RTTIME, &after);
    if (after.rlim_cur != before.rlim_cur || after.rlim_max != before.rlim_max) return 4;
    return 0;
  });
  EXPECT_EQ(failed, 0);
}

}  // namespace
}  // namespace wordpal::sdl
