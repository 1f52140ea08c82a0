#pragma once
// Descriptors 0, 1 and 2 open before anything else is. A program started with
// one of them closed (`wordpal 2>&-`) would otherwise hand that number to the
// next file or socket it opens, the display's connection say, and its error
// messages would go into it.

namespace wordpal {

// Which of them were closed when the program started.
struct ClosedAtStart {
  bool input = false, output = false, error = false;
};

// Opens /dev/null on each of descriptors 0-2 that is closed (for reading on
// 0, writing on 1 and 2), and says which were.
ClosedAtStart open_missing_standard_descriptors();

}  // namespace wordpal
