#pragma once
// The pic command line, as a function so that tests can run it.

#include <ostream>
#include <string>
#include <vector>

namespace pic {

// `args` without the program name. Returns the exit status: 0 for success,
// 1 for a failure (one message per problem on `err`), 2 for a usage error.
int run_pic(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pic
