#include "realtime_thread.h"

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>

namespace wordpal::sdl {
namespace {

// A sound thread wakes every few milliseconds and sleeps again within a
// fraction of one; 200 ms without sleeping can only be a fault.
constexpr rlim_t kMostRealtimeUs = 200'000;

}  // namespace

bool make_thread_realtime() {
  rlimit before{};
  if (getrlimit(RLIMIT_RTTIME, &before) != 0) return false;
  // Only the soft limit (SIGXCPU, which ends the process), so that a refusal
  // can put it back: an unprivileged process cannot raise a hard limit again.
  rlimit capped = before;
  capped.rlim_cur = before.rlim_cur == RLIM_INFINITY ? kMostRealtimeUs
                                                     : std::min(before.rlim_cur, kMostRealtimeUs);
  if (setrlimit(RLIMIT_RTTIME, &capped) != 0) return false;
  sched_param param{};
  param.sched_priority = sched_get_priority_min(SCHED_RR);
  // On Linux, pid 0 is the calling thread alone.
  if (sched_setscheduler(0, SCHED_RR | SCHED_RESET_ON_FORK, &param) == 0) return true;
  setrlimit(RLIMIT_RTTIME, &before);
  return false;
}

}  // namespace wordpal::sdl
