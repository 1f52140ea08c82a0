#pragma once
// A promise a caller must keep for a routine to work at all, such as a size
// that fits a fixed array. Broken, the program stops at once with the reason
// on standard error, in every build type: going on would write past an array
// or give a wrong order without a sign.

#include <cstdio>
#include <cstdlib>

namespace wordpal {

inline void require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "wordpal: broken precondition: %s\n", promise);
  std::abort();
}

}  // namespace wordpal
