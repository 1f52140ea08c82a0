#pragma once
// A right answer brings the word's picture to life: its three frames in turn,
// one note of a short fanfare for each.

#include <array>
#include <cstdint>

#include "activities/activity.h"
#include "state/program.h"
#include "sound/speaker_sounds.h"

namespace wordpal {

inline constexpr std::array<Note, 15> kRewardTune = {{
    {196, 10},
    {261, 10},
    {330, 10},
    {392, 10},
    {REST_NOTE, 10},
    {330, 10},
    {392, 100},
    {REST_NOTE, 10},
    {392, 10},
    {523, 10},
    {659, 10},
    {784, 10},
    {REST_NOTE, 10},
    {659, 10},
    {784, 100},
}};

// The picture stands where the activity puts it; ends on frame 1.
void reward(Program& p, Activity activity);

}  // namespace wordpal
