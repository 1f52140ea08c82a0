#include "standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace wordpal {

ClosedAtStart open_missing_standard_descriptors() {
  ClosedAtStart closed;
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    (fd == STDIN_FILENO ? closed.input : fd == STDOUT_FILENO ? closed.output : closed.error) = true;
    // The lowest free number: `fd` itself, the ones below being open.
    const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null < 0) continue;
    if (null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
  return closed;
}

}  // namespace wordpal
