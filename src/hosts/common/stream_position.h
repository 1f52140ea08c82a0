#pragma once
// Where a sound server's sink plays a stream, from the server's report of
// it: how much of the stream the sink had taken less what it still held
// when the report was written, and the time since then, as a sink plays in
// step with the system clock. The stream's first sample is at timeline
// position `base`. Pure: the output reads the report and the clocks.

#include <cstdint>

namespace wordpal::host_common {

// In samples of the timeline at `sample_rate`; times in microseconds.
int64_t reported_position(int64_t base, int64_t read_us, int64_t held_us, int64_t since_us,
                          int sample_rate);

}  // namespace wordpal::host_common
