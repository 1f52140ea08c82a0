#pragma once
// The intro: Print Screen off, the packed logo, the jingle and the loading
// line. It reads no keys and cannot be cut short.

#include <array>
#include <cstdint>

#include "sound/speaker_sounds.h"
#include "state/program.h"

namespace wordpal {

// A just-intoned major scale on 480 Hz, with 450 Hz below it; REST_NOTE
// rests. Notes 0 to 37 last 10 units, 38 to 41 15, note 42 75 (515 units in
// all).
inline constexpr std::array<Note, 43> intro_jingle = {{
    {720, 10}, {REST_NOTE, 10}, {480, 10}, {540, 10},       {600, 10}, {640, 10},
    {720, 10}, {REST_NOTE, 10}, {480, 10}, {REST_NOTE, 10}, {480, 10}, {REST_NOTE, 10},
    {800, 10}, {REST_NOTE, 10}, {640, 10}, {720, 10},       {800, 10}, {900, 10},
    {960, 10}, {REST_NOTE, 10}, {480, 10}, {REST_NOTE, 10}, {480, 10}, {REST_NOTE, 10},
    {640, 10}, {REST_NOTE, 10}, {720, 10}, {640, 10},       {600, 10}, {540, 10},
    {600, 10}, {REST_NOTE, 10}, {640, 10}, {600, 10},       {540, 10}, {480, 10},
    {540, 10}, {REST_NOTE, 10}, {600, 15}, {540, 15},       {480, 15}, {450, 15},
    {480, 75},
}};

void play_intro(Program& p);

}  // namespace wordpal
