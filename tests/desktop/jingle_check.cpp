#include "jingle_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/intro.h"
#include "speaker.h"

namespace wordpal::desktop_test {
namespace {

constexpr int kRate = 48000;
constexpr int kUnit = kRate / 100;  // one duration unit, 10 ms
constexpr uint16_t kRest = REST_NOTE;
constexpr int kLoud = 300;  // the voice peaks near 8000
constexpr int kSilent = 50;
// A square wave is loud except for the few samples of each edge; any longer
// quiet stretch inside a note is a gap (one sound-server block is hundreds).
constexpr int kLongestEdge = 8;
// Where a note after a rest may start, either side of its place.
constexpr double kPlaceTolerance = kRate / 500.0;  // 2 ms

std::string fault(const char* format, double a, double b = 0, double c = 0) {
  char line[160];
  std::snprintf(line, sizeof line, format, a, b, c);
  return line;
}

// Zero crossings in either direction, at sub-sample precision.
std::vector<double> crossings(const std::vector<int16_t>& s, std::size_t from, std::size_t to) {
  std::vector<double> at;
  for (std::size_t i = std::max<std::size_t>(from, 1); i < std::min(to, s.size()); ++i) {
    const int a = s[i - 1], b = s[i];
    if ((a < 0 && b >= 0) || (a >= 0 && b < 0)) at.push_back(double(i - 1) + double(a) / (a - b));
  }
  return at;
}

int longest_quiet(const std::vector<int16_t>& s, std::size_t from, std::size_t to) {
  int run = 0, longest = 0;
  for (std::size_t i = from; i < std::min(to, s.size()); ++i) {
    run = std::abs(int(s[i])) < kLoud ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

int peak(const std::vector<int16_t>& s, std::size_t from, std::size_t to) {
  int p = 0;
  for (std::size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(int(s[i])));
  return p;
}

std::size_t first_loud(const std::vector<int16_t>& s, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < std::min(to, s.size()); ++i) {
    if (std::abs(int(s[i])) >= kLoud) return i;
  }
  return to;
}

}  // namespace

std::vector<std::string> jingle_faults(const std::vector<int16_t>& s) {
  std::vector<std::string> faults;
  const std::size_t onset = first_loud(s, 0, s.size());
  std::size_t total = 0;
  for (std::size_t i = 0; i < intro_jingle.size(); ++i)
    total += std::size_t(intro_jingle[i].duration) * kUnit;
  if (onset + total > s.size()) return {"no whole jingle in the recording"};

  std::size_t at = onset;
  for (std::size_t i = 0; i < intro_jingle.size(); ++i) {
    const std::size_t len = std::size_t(intro_jingle[i].duration) * kUnit;
    const std::size_t end = at + len;
    const bool rest = intro_jingle[i].frequency == kRest;
    const bool after_rest = i > 0 && intro_jingle[i - 1].frequency == kRest;
    // Leave out the 1 ms fades and the band limit's ring where sound meets
    // silence.
    const std::size_t margin = kRate / 500;
    const bool before_rest = i + 1 < intro_jingle.size() && intro_jingle[i + 1].frequency == kRest;
    const std::size_t inner_from = at + (rest || after_rest ? margin : 0);
    const std::size_t inner_to =
        end - (rest || before_rest || i + 1 == intro_jingle.size() ? margin : 0);
    if (rest) {
      if (const int p = peak(s, inner_from, inner_to); p >= kSilent) {
        faults.push_back(fault("rest %.0f is not silent (peak %.0f)", double(i), p));
      }
      at = end;
      continue;
    }
    if (after_rest) {
      const std::size_t start = first_loud(s, at - std::size_t(kPlaceTolerance) * 4, end);
      if (std::abs(double(start) - double(at)) > kPlaceTolerance) {
        faults.push_back(fault("note %.0f starts %.1f ms from its place", double(i),
                               (double(start) - double(at)) * 1000 / kRate));
      }
    }
    if (const int q = longest_quiet(s, inner_from, inner_to); q > kLongestEdge) {
      faults.push_back(fault("note %.0f has a gap of %.1f ms", double(i), q * 1000.0 / kRate));
    }
    const double half = kRate / pc::pit_pitch(pc::pit_divisor(intro_jingle[i].frequency)) / 2;
    // Half-periods from a whole period inside the note (the first one after
    // a join still belongs partly to the note before) to 2 ms before its end
    // (the onset found places the grid only to a few samples).
    const auto cross =
        crossings(s, inner_from + std::size_t(2 * half), std::min(inner_to, end - margin));
    int wrong = 0;
    double worst = half;
    for (std::size_t k = 1; k < cross.size(); ++k) {
      const double d = cross[k] - cross[k - 1];
      if (std::abs(d - half) > 0.5 + half * 0.005) {
        ++wrong;
        if (std::abs(d - half) > std::abs(worst - half)) worst = d;
      }
    }
    const double expected =
        (double(std::min(inner_to, end - margin) - inner_from) - 2 * half) / half;
    if (wrong > 0 || double(cross.size()) < expected - 2) {
      faults.push_back(
          fault("note %.0f: %.0f half-periods off (worst %.2f samples)", double(i), wrong, worst) +
          fault(", %.0f of about %.0f crossings", double(cross.size()), expected));
    }
    at = end;
  }
  std::size_t last = std::min(s.size(), onset + total + kRate / 2) - 1;
  while (last > onset && std::abs(int(s[last])) < kLoud) --last;
  const double seconds = double(last + 1 - onset) / kRate;
  if (std::abs(seconds - 5.15) > 5.15 * 0.005)
    faults.push_back(fault("the jingle lasts %.4f s", seconds));
  if (peak(s, at + kRate / 500, std::min(s.size(), at + kRate / 2)) >= kSilent) {
    faults.push_back("sound after the jingle's end");
  }
  return faults;
}

}  // namespace wordpal::desktop_test
