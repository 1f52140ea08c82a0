// pic: builds, checks and shows the picture files of the program.

#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "file_io.h"

int main(int argc, char** argv) {
  // Ctrl-C or a closed terminal during a write leaves no temporary file.
  pic::remove_temporary_file_on_signals();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return pic::run_pic(args, std::cout, std::cerr);
}
