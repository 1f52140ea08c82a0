// Both routines only exchange entries inside word_order, so it stays a
// permutation, and neither moves the entry at the window's first place out
// of the window: the quiz's target is always among its four options.
// All of the arithmetic here is int16_t, as the mixing is defined: the
// products wrap at 16 bits and remainders keep the sign of their dividend.

#include "vocab/option_mixing.h"

#include <algorithm>
#include <span>

#include "state/precondition.h"
#include "vocab/random_order.h"

namespace wordpal {
namespace {

constexpr int16_t kWindow = 4;

}  // namespace

// The first member met in the window stays; each later one is exchanged with
// the entry at arrange_cursor, which is not looked at again in this call.
int16_t separate_group(Program& p, int16_t start, std::span<const int16_t> group) {
  ProgramState& s = p.state;
  const int16_t positions = s.vocabulary.count();  // the length of word_order in use
  bool moved = false;
  int16_t count = 0;
  for (int16_t i = 0; i < kWindow; ++i) {
    const auto pos = static_cast<int16_t>((start + i) % positions);
    if (std::find(group.begin(), group.end(), s.word_order[pos]) != group.end()) ++count;
    if (count > 1) {
      swap_order(p, pos, s.arrange_cursor);
      s.arrange_cursor = static_cast<int16_t>((s.arrange_cursor + 1) % positions);
      --count;
      moved = true;
    }
  }
  return moved ? 0 : 1;
}

void swap_order(Program& p, int16_t i, int16_t j) {
  auto& order = p.state.word_order;
  const int16_t t = order[i];
  order[i] = order[j];
  order[j] = t;
}

void arrange_options(Program& p, int16_t position) {
  const int16_t positions = p.state.vocabulary.count();
  require(position >= 1 && position <= positions, "arrange_options: position in 1..the word count");
  const auto start = static_cast<int16_t>(position - 1);
  p.state.arrange_cursor = static_cast<int16_t>((start + kWindow) % positions);
  // Sweep until one sweep moves nothing in any group; every group runs every time.
  for (;;) {
    bool still = true;
    for (const std::vector<int16_t>& group : p.state.vocabulary.look_alike)
      if (separate_group(p, start, group) != 1) still = false;
    if (still) return;
  }
}

// Each pass rotates three of the window's entries by an amount the clock
// gives, so the mixing only varies while the clock moves on during the 300
// passes: three equal passes in a row cancel out.
void mix_order(Program& p, int16_t n, int16_t block, int16_t position, int16_t passes) {
  auto& order = p.state.word_order;
  require(n >= 1 && n <= p.state.vocabulary.count(),
          "mix_order: n in 1..the word count (the length of word_order in use)");
  require(block >= 1 && block <= n, "mix_order: block in 1..n");
  require(position >= 1 && position <= n, "mix_order: position in 1..n");
  const auto start = static_cast<int16_t>(position - 1);
  int16_t last = -1;
  while (passes > 0) {
    int16_t hours, minutes, seconds, hundredths;
    do {
      get_time(p, &hours, &minutes, &seconds, &hundredths);
    } while (minutes + hundredths + 1 == last);
    const auto a = static_cast<int16_t>(minutes + hundredths + 1);
    const auto b = static_cast<int16_t>(seconds + hundredths + 1);
    const auto mult = static_cast<int16_t>((hundredths / block) * block + block + 1);
    const auto add = static_cast<int16_t>(b - (b % block) + 1);
    last = a;
    for (int16_t j = start; j <= start + block - 1; ++j) {
      last = static_cast<int16_t>((mult * last + add) % block);
      const auto k = static_cast<int16_t>((start + last) % n);
      const auto jj = static_cast<int16_t>(j % n);
      const int16_t t = order[jj];
      order[jj] = order[k];
      order[k] = t;
    }
    --passes;
  }
}

}  // namespace wordpal
