#include "write_lead.h"

#include <algorithm>

namespace wordpal::host_common {

bool place_again(int64_t made, int64_t sent, int64_t at, int64_t lead) {
  return sent - made > lead / 4 && at - sent < lead;
}

WriteLead::WriteLead(int64_t base_us, int64_t most_us, int64_t memory_us)
    : base_(base_us), most_(std::max(base_us, most_us)), memory_(memory_us) {}

void WriteLead::measured(int64_t when_us, int64_t delay_us) {
  while (!delays_.empty() && when_us - delays_.front().when > memory_) delays_.pop_front();
  // A delay no longer than a later one never decides the lead: only a
  // falling staircase of lengths is kept, a few entries at most.
  while (!delays_.empty() && delays_.back().length <= delay_us) delays_.pop_back();
  delays_.push_back({when_us, std::max<int64_t>(0, delay_us)});
}

int64_t WriteLead::lead_us(int64_t now_us) const {
  int64_t longest = 0;
  for (const Delay& delay : delays_) {
    if (now_us - delay.when <= memory_) {
      longest = delay.length;  // the first still remembered is the longest
      break;
    }
  }
  return std::min(most_, std::max(base_, 2 * longest));
}

}  // namespace wordpal::host_common
