// Standard error hushed while SDL probes, whatever descriptor 2 was: a file
// opened meanwhile (SDL's display connection) keeps its descriptor, and
// standard error comes back as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "quiet_stderr.h"

namespace wordpal::host_common {
namespace {

struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
  bool operator==(const FileId&) const = default;
};

std::optional<FileId> id_of(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return std::nullopt;
  return FileId{st.st_dev, st.st_ino};
}

TEST(QuietStderr, AFileOpenedWhileQuietKeepsItsDescriptorWhateverDescriptor2Was) {
  const auto file =
      std::filesystem::temp_directory_path() / ("wordpal-quiet-" + std::to_string(getpid()));
  std::ofstream(file) << "x";
  const int real_stderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  ASSERT_GE(real_stderr, 0);
  for (const bool closed : {false, true}) {
    if (closed) close(STDERR_FILENO);
    const auto before = id_of(STDERR_FILENO);
    int opened = -1;
    {
      QuietStderr quiet;
      opened = open(file.c_str(), O_RDONLY | O_CLOEXEC);  // as SDL opens its connection
    }
    ASSERT_GE(opened, 0);
    std::fflush(stderr);
    const auto opened_id = id_of(opened);
    const auto after = id_of(STDERR_FILENO);
    dup2(real_stderr, STDERR_FILENO);  // gtest's own from here on
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(opened_id, (FileId{st.st_dev, st.st_ino})) << "descriptor 2 closed: " << closed;
    // Closed, it was free for the file to take (main sees that it never is).
    if (!closed) {
      EXPECT_EQ(after, before);
    }
    close(opened);
  }
  close(real_stderr);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace wordpal::host_common
