#include "write_lead.h"

#include <algorithm>

namespace wordpal::host_common {

WriteLead::WriteLead(int64_t base_us, int64_t most_us, int64_t memory_us)
    : base_(base_us), most_(std::max(base_us, most_us)), memory_(memory_us) {}

void WriteLead::measured(int64_t when_us, int64_t round_trip_us) {
  while (!trips_.empty() && when_us - trips_.front().when > memory_) trips_.pop_front();
  // A trip no longer than a later one never decides the lead: only a
  // falling staircase of lengths is kept, a few entries at most.
  while (!trips_.empty() && trips_.back().length <= round_trip_us) trips_.pop_back();
  trips_.push_back({when_us, std::max<int64_t>(0, round_trip_us)});
}

int64_t WriteLead::lead_us(int64_t now_us) const {
  int64_t slowest = 0;
  for (const Trip& trip : trips_) {
    if (now_us - trip.when <= memory_) {
      slowest = trip.length;  // the first still remembered is the longest
      break;
    }
  }
  return std::min(most_, base_ + slowest);
}

}  // namespace wordpal::host_common
