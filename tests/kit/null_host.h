#pragma once
// The smallest host, for fuzz targets and benchmarks: time stands still, no
// key ever comes (a key wait ends the run), notes are dropped.

#include "host.h"

namespace wordpal::test {

class NullHost : public Host {
 public:
  void attach(const pc::Video&, pc::Keyboard&) override {}
  int64_t time_of_day_us() override { return 0; }
  void spend(int64_t) override {}
  void poll_input(int64_t) override {}
  void wait_for_key() override { throw HostEnded{HostEndReason::UserQuit}; }
  void tone(uint16_t, uint16_t, uint16_t) override {}
};

}  // namespace wordpal::test
