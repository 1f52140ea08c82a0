#pragma once
// The load the real-time tests put on the machine on purpose: twice as many
// busy workers as the cores this test may run on, plus two that keep 512 MB
// of memory churning. The cores are those the process is allowed (taskset, a
// container's limit), not all the machine has: a two-core CI run on a larger
// host must get a two-core machine's load, not four times it.

#include <sched.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace wordpal::desktop_test {

inline unsigned usable_cores() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&allowed)));
  return std::max(1u, std::thread::hardware_concurrency());
}

inline std::vector<std::string> machine_load_command(const std::string& stress_ng) {
  return {stress_ng, "--cpu",     std::to_string(2 * usable_cores()),
          "--vm",    "2",         "--vm-bytes",
          "512M",    "--timeout", "600s",
          "--quiet"};
}

}  // namespace wordpal::desktop_test
