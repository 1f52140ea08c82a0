#include "file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "pic_error.h"

namespace pic {
namespace {

std::string system_error_text(int error) { return std::strerror(error); }

std::string size_text(std::uint64_t bytes) { return std::to_string(bytes) + " bytes"; }

// Writes all of `bytes` to `fd`, retrying short writes; the errno on failure.
int write_all(int fd, std::span<const uint8_t> bytes, const WriteCall& write_call) {
  while (!bytes.empty()) {
    const ssize_t n = write_call(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return 0;
}

// The mode a new file gets from open(..., 0666): mkstemp makes it 0600.
mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

ssize_t system_write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }

// The temporary file being written, for a signal handler to remove. A
// handler may touch nothing but such a fixed buffer and a flag; the one
// static state of the tool, since a signal knows no object.
std::array<char, 4096> g_temporary_path{};
volatile std::sig_atomic_t g_temporary_set = 0;

constexpr std::array<int, 3> kEndingSignals = {SIGINT, SIGTERM, SIGHUP};

extern "C" void remove_temporary_and_end(int signal_number) {
  if (g_temporary_set) ::unlink(g_temporary_path.data());
  // Ended as the signal would have ended it, so the caller sees which.
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

// The ending signals held off while the temporary file's name is set or
// cleared, so that none comes between making the file and naming it.
class HoldEndingSignals {
 public:
  HoldEndingSignals() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int s : kEndingSignals) sigaddset(&ending, s);
    ::pthread_sigmask(SIG_BLOCK, &ending, &before_);
  }
  ~HoldEndingSignals() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  HoldEndingSignals(const HoldEndingSignals&) = delete;
  HoldEndingSignals& operator=(const HoldEndingSignals&) = delete;

 private:
  sigset_t before_{};
};

void name_temporary(const std::string& path) {
  if (path.size() >= g_temporary_path.size()) return;  // a name no file system takes anyway
  std::copy(path.begin(), path.end(), g_temporary_path.begin());
  g_temporary_path[path.size()] = '\0';
  g_temporary_set = 1;
}

void forget_temporary() {
  const HoldEndingSignals held;
  g_temporary_set = 0;
}

}  // namespace

void remove_temporary_file_on_signals() {
  for (int s : kEndingSignals) {
    struct sigaction now {};
    if (::sigaction(s, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) continue;  // nohup
    struct sigaction action {};
    action.sa_handler = remove_temporary_and_end;
    sigemptyset(&action.sa_mask);
    for (int other : kEndingSignals) sigaddset(&action.sa_mask, other);
    ::sigaction(s, &action, nullptr);
  }
}

bool is_temporary_file_name(std::string_view name, std::string_view file_name) {
  constexpr std::size_t kRandomPart = 6;  // mkstemp's XXXXXX
  if (name.size() != file_name.size() + 2 + kRandomPart || !name.starts_with('.')) return false;
  if (name.substr(1, file_name.size()) != file_name || name[1 + file_name.size()] != '.')
    return false;
  return std::all_of(name.end() - kRandomPart, name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

bool being_written(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // and with it the lock, when this took it
  return locked;
}

void refuse_output_among_inputs(const std::filesystem::path& output,
                                const std::vector<std::filesystem::path>& inputs) {
  struct stat out {};
  if (::stat(output.c_str(), &out) != 0) return;
  for (const std::filesystem::path& input : inputs) {
    struct stat in {};
    if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
      const std::string same = input.string() == output.string() ? "" : " (" + input.string() + ")";
      throw PicError(output.string() + ": the output is the input file" + same +
                     ", which writing it would destroy; give the output another name");
    }
  }
}

FileSource::FileSource(const std::filesystem::path& path, std::string name)
    : name_(name.empty() ? path.string() : std::move(name)) {
  // Not blocking in open: a FIFO is refused below instead of waiting for a writer.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    throw PicError(name_ + ": cannot open for reading (" + system_error_text(errno) + ")");
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool directory = S_ISDIR(st.st_mode);
    ::close(fd_);
    fd_ = -1;
    throw PicError(name_ + (directory ? ": is a directory, not a file" : ": not a regular file"));
  }
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  size_ = static_cast<std::uint64_t>(st.st_size);
}

FileSource::~FileSource() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t FileSource::read(std::span<uint8_t> into) {
  for (;;) {
    const ssize_t n = ::read(fd_, into.data(), into.size());
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) throw PicError(name_ + ": read error (" + system_error_text(errno) + ")");
  }
}

MemorySource::MemorySource(std::span<const uint8_t> bytes, std::uint64_t claimed, std::string name)
    : bytes_(bytes),
      claimed_(claimed),
      end_(std::max<std::uint64_t>(claimed, bytes.size())),
      name_(std::move(name)) {}

std::size_t MemorySource::read(std::span<uint8_t> into) {
  const std::uint64_t left = end_ - at_;
  const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), left));
  const std::size_t given =
      at_ < bytes_.size() ? std::min(n, bytes_.size() - static_cast<std::size_t>(at_)) : 0;
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), given, into.begin());
  std::fill_n(into.begin() + static_cast<std::ptrdiff_t>(given), n - given, uint8_t{0});
  at_ += n;
  return n;
}

std::vector<uint8_t> read_at_most(ByteSource& source, std::size_t limit, const std::string& what) {
  auto refuse = [&](const std::string& size) {
    throw PicError(source.name() + ": " + size + ", more than the " + std::to_string(limit) +
                   " bytes of " + what);
  };
  if (source.claimed_size() > limit) refuse(size_text(source.claimed_size()));
  // One byte more than the limit tells a file that grew past it (or claimed
  // nothing, as a FIFO does). The buffer starts at the claimed size and grows
  // only as bytes come.
  const std::size_t most = limit + 1;
  std::vector<uint8_t> bytes(
      std::min<std::size_t>(static_cast<std::size_t>(source.claimed_size()) + 1, most));
  std::size_t have = 0;
  for (;;) {
    if (have == bytes.size()) {
      if (bytes.size() == most) break;
      bytes.resize(std::min(most, std::max<std::size_t>(2 * bytes.size(), 4096)));
    }
    const std::size_t n = source.read(std::span(bytes).subspan(have));
    if (n == 0) break;
    have += n;
  }
  if (have > limit) refuse("more than " + size_text(limit));
  bytes.resize(have);
  return bytes;
}

std::vector<uint8_t> read_bytes(const std::filesystem::path& path, std::size_t limit,
                                const std::string& what) {
  FileSource source(path);
  return read_at_most(source, limit, what);
}

void write_bytes(const std::filesystem::path& given_path, std::span<const uint8_t> bytes,
                 const WriteCall& given_write) {
  const WriteCall write_call = given_write ? given_write : WriteCall(system_write);
  const std::string name = given_path.string();
  // Through a link, the file it names is replaced, not the link.
  struct stat link {};
  std::error_code link_error;
  const std::filesystem::path path =
      ::lstat(given_path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)
          ? std::filesystem::weakly_canonical(given_path, link_error)
          : given_path;
  if (link_error) throw PicError(name + ": cannot follow the link (" + link_error.message() + ")");
  auto fail = [&](const std::string& what, int error) {
    throw PicError(name + ": " + what + " (" + system_error_text(error) + ")");
  };

  struct stat st {};
  mode_t mode = new_file_mode();
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) throw PicError(name + ": is a directory, not a file");
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) fail("cannot open for writing", errno);
    const int error = write_all(fd, bytes, write_call);
    if (::close(fd) != 0 && error == 0) fail("write error", errno);
    if (error != 0) fail("write error", error);
    return;
  }
  if (exists) mode = st.st_mode & 07777;

  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  int fd = -1;
  int open_error = 0;
  {
    const HoldEndingSignals held;
    fd = ::mkstemp(temp.data());
    open_error = errno;
    if (fd >= 0) name_temporary(temp);
  }
  if (fd < 0) fail("cannot open for writing", open_error);
  // Locked for as long as the temporary file has its name, so that a pic
  // check beside this write tells it from one an interrupted pic left (whose
  // lock went with its process). A second descriptor holds the lock past the
  // close, whose error still decides, until the rename or the removal.
  const int lock = ::dup(fd);
  if (lock >= 0) ::flock(lock, LOCK_EX);
  int error = write_all(fd, bytes, write_call);
  if (error == 0 && ::fchmod(fd, mode) != 0) error = errno;
  // Some file systems report a full disk only when the data is flushed.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temp.c_str());
  if (lock >= 0) ::close(lock);
  // Renamed or removed: nothing left for a signal to clear away.
  forget_temporary();
  if (error != 0) {
    fail(std::string("write error; ") +
             (exists ? "the old file is unchanged" : "nothing was written"),
         error);
  }
}

}  // namespace pic
