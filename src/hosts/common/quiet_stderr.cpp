#include "quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace wordpal::host_common {

QuietStderr::QuietStderr() {
  if (fcntl(STDERR_FILENO, F_GETFD) < 0) return;  // nothing to hush, nothing to restore
  std::fflush(stderr);
  // Both copies above 2, so that neither can be mistaken for standard error.
  const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_fd < 0) return;
  const int null =
      null_fd > STDERR_FILENO ? null_fd : fcntl(null_fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  if (null != null_fd) close(null_fd);
  if (null < 0) return;
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  if (saved_ >= 0 && dup2(null, STDERR_FILENO) < 0) {
    close(saved_);
    saved_ = -1;
  }
  close(null);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
}

}  // namespace wordpal::host_common
