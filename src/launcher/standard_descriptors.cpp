#include "standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace wordpal {

bool open_missing_standard_descriptors() {
  bool all = true;
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number: `fd` itself, the ones below being open.
    const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null < 0) {
      all = false;
      continue;
    }
    if (null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
  return all;
}

}  // namespace wordpal
