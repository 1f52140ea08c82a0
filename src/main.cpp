// Chooses a host from the command line and runs the program on it.
#include <cstdio>

int main() {
  std::fputs("wordpal: not yet\n", stderr);
  return 1;
}
