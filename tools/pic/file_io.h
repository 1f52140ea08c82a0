#pragma once
// Reading and writing files with limits and messages that name the file.
//
// Readers take a ByteSource: a size claimed up front (what the file system
// says) and then the bytes in order. Every format the tool reads has a most
// it can be, so a source is refused on its claimed size before anything is
// read, and never more than that most plus one byte is read from it (a file
// may grow, or claim nothing, as a FIFO does).

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pic {

// The most each kind of input may hold.
constexpr std::size_t kPngReadLimit =
    4 * 1024 * 1024;  // a 64000-pixel PNG, even stored raw with an editor's metadata

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t claimed_size() const = 0;
  // Up to `into.size()` bytes, 0 at the end. Throws PicError on a read error.
  virtual std::size_t read(std::span<uint8_t> into) = 0;
  // For messages: the file's path or name.
  virtual const std::string& name() const = 0;
};

// A regular file (links followed), opened at construction. Throws PicError
// for a file that is missing, unreadable or not a regular file.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(const std::filesystem::path& path, std::string name = {});
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  std::uint64_t claimed_size() const override { return size_; }
  std::size_t read(std::span<uint8_t> into) override;
  const std::string& name() const override { return name_; }

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::string name_;
};

// Bytes in memory that may claim any size: a 2 GB file without 2 GB. Past the
// bytes given, it yields zeros up to the claimed size, as a sparse file does;
// claiming less than it holds, it still yields them all, as a FIFO or a file
// that grows does.
class MemorySource final : public ByteSource {
 public:
  MemorySource(std::span<const uint8_t> bytes, std::uint64_t claimed, std::string name);
  std::uint64_t claimed_size() const override { return claimed_; }
  std::size_t read(std::span<uint8_t> into) override;
  const std::string& name() const override { return name_; }
  std::uint64_t bytes_read() const { return at_; }

 private:
  std::span<const uint8_t> bytes_;
  std::uint64_t claimed_;
  std::uint64_t end_;
  std::uint64_t at_ = 0;
  std::string name_;
};

// The whole of `source` when it holds at most `limit` bytes; `what` names the
// limit in the message otherwise ("the largest picture buffer").
std::vector<uint8_t> read_at_most(ByteSource& source, std::size_t limit, const std::string& what);
std::vector<uint8_t> read_bytes(const std::filesystem::path& path, std::size_t limit,
                                const std::string& what);

// The system call that writes; tests hand in one that fails.
using WriteCall = std::function<ssize_t(int fd, const void* data, std::size_t size)>;

// Writes to a temporary file beside `path` and renames it into place only
// when every byte is on disk: a full disk leaves no truncated output, and the
// old file, if any, as it was. A path that is not a regular file (a device, a
// FIFO) is written to directly. The temporary file is named
// ".NAME.XXXXXX" (see is_temporary_file_name).
void write_bytes(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                 const WriteCall& write_call = {});

// From now on SIGINT, SIGTERM and SIGHUP remove the temporary file that
// write_bytes is writing, if any, and then end the process as the signal
// would have (a signal that was ignored stays ignored). For the tool's main.
void remove_temporary_file_on_signals();

// Whether `name` is a temporary file name write_bytes gives a file NAME:
// ".NAME.XXXXXX", six letters or digits at the end.
bool is_temporary_file_name(std::string_view name, std::string_view file_name);

// Whether a pic running now is writing the temporary file `path`: write_bytes
// holds a lock on it until it is renamed into place or removed, and the lock
// goes with its process, so a file left by an interrupted pic is unlocked.
bool being_written(const std::filesystem::path& path);

// Throws PicError when `output` is already one of `inputs` (the same file,
// by device and inode, whatever the names): writing it would destroy what
// is being read. An output that does not exist yet is no input.
void refuse_output_among_inputs(const std::filesystem::path& output,
                                const std::vector<std::filesystem::path>& inputs);

}  // namespace pic
