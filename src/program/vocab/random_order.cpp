// The clock is the only source of variety: every draw reads it afresh, so
// draws within one DOS tick (about 55 ms) give the same number. Word numbers
// and the draw are int16_t: the draw's sign is part of what it gives.

#include "vocab/random_order.h"

#include <cstdlib>

#include "state/precondition.h"
#include "word_pack.h"

namespace wordpal {
namespace {

constexpr uint16_t kMultiplier = 25173;
constexpr uint16_t kIncrement = 13849;
constexpr auto kMaxShuffle = static_cast<int16_t>(kMaxPackWords);  // the size of the work list
constexpr int16_t kTaken = -1;

}  // namespace

void get_time(Program& p, int16_t* hours, int16_t* minutes, int16_t* seconds, int16_t* hundredths) {
  const pc::DosTime t = p.pc.get_time();
  *hours = t.hours;
  *minutes = t.minutes;
  *seconds = t.seconds;
  *hundredths = t.hundredths;
}

int16_t random_below(Program& p, int16_t n) {
  int16_t hours, minutes, seconds, hundredths;
  get_time(p, &hours, &minutes, &seconds, &hundredths);
  // Modulo 65536, then read as signed: the remainder keeps the sign of t,
  // and its magnitude is the result.
  const auto t = static_cast<int16_t>(
      static_cast<uint16_t>(static_cast<uint16_t>(hundredths) * kMultiplier + kIncrement));
  return static_cast<int16_t>(std::abs(t % n));
}

void shuffle_order(Program& p, int16_t* array, int16_t n) {
  require(n <= p.state.vocabulary.count() && n <= kMaxShuffle,
          "shuffle_order: n fits the work list (at most the word count)");
  int16_t work[kMaxShuffle];
  for (int16_t i = 0; i < n; ++i) work[i] = i;
  for (int16_t k = 0; k < n; ++k) {
    int16_t r = random_below(p, static_cast<int16_t>(n - k));
    // The untaken entry with r untaken entries before it.
    int16_t i = 0;
    for (;; ++i) {
      if (work[i] == kTaken) continue;
      if (r == 0) break;
      --r;
    }
    array[k] = work[i];
    work[i] = kTaken;
  }
}

}  // namespace wordpal
