#pragma once
// The one error type of the picture tool: a message for the person at the
// keyboard, naming the file and what is wrong with it.

#include <stdexcept>
#include <string>

namespace pic {

class PicError : public std::runtime_error {
 public:
  explicit PicError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace pic
