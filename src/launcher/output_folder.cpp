/*
 * Makes the output folder of a run, checks that files can be made in it, and removes what an
 * earlier run left there before anything new is written. Each file is written under a temporary
 * name and renamed into place only when every byte reached the disk, so a finished name never
 * holds a partial file. OutputFolder keeps the folder open as a descriptor and counts every byte
 * against one limit for the whole run. OutputStream keeps one temporary open across many appends,
 * buffers them, and renames it only in finish().
 */
#include "output_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

namespace wordpal {
namespace {

// A leftover temporary from a run that died also counts as run output, so the next run clears it
// away.
constexpr std::string_view kTemporaryPrefix = ".wordpal-";
constexpr std::string_view kTemporarySuffix = ".tmp";

// At least one letter, digit, '-' or '_' and nothing else: "menu_2" passes, "a.b" and "" do not.
bool is_shot_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
  });
}

std::string reason(int error) { return std::strerror(error); }

}  // namespace

// Only names that match here are ever removed: "menu.png" and "tones.txt" match, but ".png" alone
// and "notes.txt" do not.
bool is_run_output_name(std::string_view name) {
  if (name == "tones.txt" || name == "trace.txt" || name == "speech.txt" || name == "report.json") {
    return true;
  }
  if (name.starts_with(kTemporaryPrefix) && name.ends_with(kTemporarySuffix)) return true;
  for (std::string_view extension : {".png", ".bin"}) {
    if (name.size() > extension.size() && name.ends_with(extension) &&
        is_shot_name(name.substr(0, name.size() - extension.size()))) {
      return true;
    }
  }
  return false;
}

// create_directories does not fail on a folder that already exists, so an existing folder is
// reused.
OutputFolder::OutputFolder(const std::filesystem::path& dir, std::uint64_t most_bytes)
    : dir_(dir), most_bytes_(most_bytes) {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (ec) throw OutputError("cannot make the folder " + dir_.string() + ": " + ec.message());
  fd_ = open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) throw OutputError("cannot open the folder " + dir_.string() + ": " + reason(errno));
  // A file made and taken away again: the only sure test that the run's
  // files can be written here (permissions, a read-only file system).
  const std::string probe = temporary_name();
  const int file =
      openat(fd_, probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (file < 0) {
    const int error = errno;
    close(fd_);
    throw OutputError("cannot write in the folder " + dir_.string() + ": " + reason(error));
  }
  close(file);
  unlinkat(fd_, probe.c_str(), 0);
  // Earlier output is removed only after the probe, once the folder has shown it can be written.
  remove_earlier_output();
}

OutputFolder::~OutputFolder() {
  if (fd_ >= 0) close(fd_);
}

// The pid keeps two processes in one folder apart, and the counter keeps one process's files
// apart: pid 4711 gives ".wordpal-4711-0.tmp", then "-1".
std::string OutputFolder::temporary_name() {
  return std::string(kTemporaryPrefix) + std::to_string(getpid()) + "-" +
         std::to_string(next_temporary_++) + std::string(kTemporarySuffix);
}

void OutputFolder::remove_earlier_output() {
  // closedir closes the descriptor it is given, so it gets a copy and fd_ stays open for the
  // writes.
  const int listing_fd = dup(fd_);
  if (listing_fd < 0)
    throw OutputError("cannot list the folder " + dir_.string() + ": " + reason(errno));
  DIR* listing = fdopendir(listing_fd);
  if (listing == nullptr) {
    close(listing_fd);
    throw OutputError("cannot list the folder " + dir_.string() + ": " + reason(errno));
  }
  // Names are gathered first and removed after the listing closes, since readdir's results are
  // unspecified for entries removed during the listing.
  std::vector<std::string> ours;
  while (const dirent* entry = readdir(listing)) {
    if (is_run_output_name(entry->d_name)) ours.emplace_back(entry->d_name);
  }
  closedir(listing);
  for (const std::string& name : ours) {
    // Files and links only (a link goes, not what it points at); a folder
    // that happens to have such a name is someone else's.
    struct stat st {};
    // An entry that has gone meanwhile is skipped, and ENOENT from unlinkat is ignored for the
    // same reason.
    if (fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) continue;
    if (unlinkat(fd_, name.c_str(), 0) != 0 && errno != ENOENT) {
      throw OutputError("cannot remove " + (dir_ / name).string() +
                        ", left by an earlier run: " + reason(errno));
    }
  }
}

namespace {

// Writes all of `bytes` to `file`; the errno on failure.
int write_all(int file, std::span<const uint8_t> bytes) {
  // Short writes continue where they stopped and EINTR retries; a write of zero bytes becomes EIO
  // so the loop cannot spin.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(file, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      return errno;
    } else if (n == 0) {
      return EIO;
    }
  }
  return 0;
}

}  // namespace

int OutputFolder::open_temporary(const std::string& name, std::string& temporary) {
  temporary = temporary_name();
  // Made afresh and exclusively: a link or file already at that name makes
  // this fail rather than be followed or shared.
  const int file =
      openat(fd_, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (file < 0) throw OutputError("cannot write " + (dir_ / name).string() + ": " + reason(errno));
  return file;
}

// `error` is the result of writing; the rename happens only if writing and closing both succeeded,
// so a failed file leaves an older one of that name untouched and removes its own temporary.
void OutputFolder::put_in_place(int file, const std::string& temporary, const std::string& name,
                                int error) {
  // A full disk may show only now, on a file system that writes late.
  if (close(file) != 0 && error == 0) error = errno;
  if (error == 0 && renameat(fd_, temporary.c_str(), fd_, name.c_str()) != 0) error = errno;
  if (error != 0) {
    unlinkat(fd_, temporary.c_str(), 0);
    throw OutputError("cannot write " + (dir_ / name).string() + ": " + reason(error));
  }
}

// Comparing with the room left, not written_ + bytes, cannot overflow; with a limit of 100 MB and
// 99 MB written, 2 MB more throws. This runs before any file is opened.
void OutputFolder::count(const std::string& name, std::size_t bytes) {
  if (bytes > most_bytes_ - written_) {
    throw OutputError("cannot write " + (dir_ / name).string() + ": the run's files would pass " +
                      std::to_string(most_bytes_ >> 20) +
                      " MB, the most a run may write (a script asking for too much)");
  }
  written_ += bytes;
}

void OutputFolder::write(const std::string& name, std::span<const uint8_t> bytes) {
  count(name, bytes.size());
  std::string temporary;
  const int file = open_temporary(name, temporary);
  put_in_place(file, temporary, name, write_all(file, bytes));
}

void OutputFolder::write(const std::string& name, std::string_view text) {
  write(name, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

namespace {

// Large enough that a long trace costs few writes, small beside any screen.
constexpr std::size_t kStreamBufferBytes = 64 * 1024;

}  // namespace

OutputStream::OutputStream(OutputFolder& folder, std::string name)
    : folder_(folder), name_(std::move(name)) {
  fd_ = folder_.open_temporary(name_, temporary_);
  buffer_.reserve(kStreamBufferBytes);
}

// A stream never finished, for example one left behind by a throw, takes its temporary away, so
// its name never appears.
OutputStream::~OutputStream() {
  if (fd_ < 0) return;
  close(fd_);
  unlinkat(folder_.fd_, temporary_.c_str(), 0);
}

// The buffer is emptied even when the write fails.
int OutputStream::flush() {
  const int error =
      write_all(fd_, std::span(reinterpret_cast<const uint8_t*>(buffer_.data()), buffer_.size()));
  buffer_.clear();
  return error;
}

// Text is counted before it is buffered, so the limit stops a stream at once and not at the next
// flush.
void OutputStream::append(std::string_view text) {
  if (fd_ < 0)
    throw OutputError("cannot write " + (folder_.path() / name_).string() + ": already finished");
  folder_.count(name_, text.size());
  buffer_.append(text);
  if (buffer_.size() < kStreamBufferBytes) return;
  if (const int error = flush(); error != 0) {
    throw OutputError("cannot write " + (folder_.path() / name_).string() + ": " + reason(error));
  }
}

// std::exchange sets fd_ to -1 first, so the destructor neither closes the file again nor unlinks
// a renamed one, even if put_in_place throws; a second finish does nothing.
void OutputStream::finish() {
  if (fd_ < 0) return;
  const int error = flush();
  const int file = std::exchange(fd_, -1);
  folder_.put_in_place(file, temporary_, name_, error);
}

}  // namespace wordpal
