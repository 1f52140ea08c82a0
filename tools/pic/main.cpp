// pic: builds, checks and shows the picture files of the program.

#include <iostream>
#include <string>
#include <vector>

#include "commands.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return pic::run_pic(args, std::cout, std::cerr);
}
