/*
 * take_due moves the newest due frame into due_, so its pointer outlives the popped entry;
 * next_change otherwise gives the last note's end.
 */
#include "frame_schedule.h"

#include <utility>

namespace wordpal::sdl {

const pc::Video* FrameSchedule::take_due(int64_t now) {
  const pc::Video* due = nullptr;
  while (!frames_.empty() && frames_.front().at <= now) {
    due_ = std::move(frames_.front().screen);
    due = &due_;
    frames_.pop_front();
  }
  return due;
}

int64_t FrameSchedule::next_change(int64_t now) const {
  if (!frames_.empty()) return frames_.front().at;
  return live_at_ > now ? live_at_ : INT64_MAX;
}

}  // namespace wordpal::sdl
