#pragma once
// The folder a scripted run writes into (--out), written so that what is
// there can be trusted:
//   - it is made (with its parents) and a file is made in it before the run,
//     so that a folder that cannot take the output stops the run at once;
//   - what an earlier run may have left is removed first (see
//     is_run_output_name), and nothing else in the folder is touched;
//   - each file is written under a temporary name and renamed into place
//     only when complete, never through a link already there (a link with
//     the name is replaced, not followed);
//   - the caller writes report.json last, so a report is there only when
//     every other file is.
// A file made as the run goes (OutputStream) keeps the same promise: it
// grows under its temporary name and takes its own name only when finished,
// so a run killed part way leaves a hidden temporary file beside what was
// complete, and the next run into the folder removes it.

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace wordpal {

// A file or folder that could not be written; what() names it and says why.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The most a run may write into its folder in all: its screens (at most
// kMaxScreens of them, some 24 MB) and its trace, tones, speech and report,
// which grow with the run. Far beyond any session a child could type; a
// script that would write more ends the run with an OutputError rather than
// fill the disk.
constexpr std::uint64_t kMaxRunOutputBytes = std::uint64_t{256} << 20;

// Names a run writes: tones.txt, trace.txt, speech.txt, report.json and NAME.png /
// NAME.bin for a shot name (letters, digits, '-' and '_'), and the
// temporary files of a run that was cut short.
bool is_run_output_name(std::string_view name);

class OutputFolder {
 public:
  // Makes `dir`, checks that a file can be made in it and removes an
  // earlier run's output from it. Throws OutputError. Every file written
  // into it counts towards `most_bytes` (see kMaxRunOutputBytes).
  explicit OutputFolder(const std::filesystem::path& dir,
                        std::uint64_t most_bytes = kMaxRunOutputBytes);
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;
  ~OutputFolder();

  const std::filesystem::path& path() const { return dir_; }

  // Writes `bytes` as the file `name` (a plain name, no folder), replacing
  // whatever has that name. Throws OutputError; nothing of the new file is
  // left then.
  void write(const std::string& name, std::span<const uint8_t> bytes);
  void write(const std::string& name, std::string_view text);

 private:
  friend class OutputStream;
  // A new file under a fresh temporary name, made exclusively, no link
  // followed: its descriptor, and its name in `temporary`.
  int open_temporary(const std::string& name, std::string& temporary);
  // Closes `file` and renames `temporary` to `name`, after `error` (an errno
  // from writing it, or 0); on any failure the temporary file is removed and
  // OutputError thrown.
  void put_in_place(int file, const std::string& temporary, const std::string& name, int error);
  std::string temporary_name();
  void remove_earlier_output();
  // Counts `bytes` more of the file `name` towards the run's most; throws
  // OutputError when they would pass it.
  void count(const std::string& name, std::size_t bytes);

  std::filesystem::path dir_;
  std::uint64_t most_bytes_;
  std::uint64_t written_ = 0;
  int fd_ = -1;  // the folder itself; every name is taken relative to it
  unsigned next_temporary_ = 0;
};

// One file of an OutputFolder written bit by bit as a run makes it (the
// trace of a long script), so that it is never held whole in memory.
class OutputStream {
 public:
  // Opens the file under a temporary name. Throws OutputError.
  OutputStream(OutputFolder& folder, std::string name);
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;
  // Unfinished, the temporary file is removed: nothing of it stays.
  ~OutputStream();

  // Adds `text` to the file (buffered). Throws OutputError.
  void append(std::string_view text);
  // Writes what is buffered and gives the file its own name. Throws
  // OutputError; the file is removed then.
  void finish();

 private:
  // Writes the buffer out; the errno on failure.
  int flush();

  OutputFolder& folder_;
  std::string name_;
  std::string temporary_;
  int fd_ = -1;
  std::string buffer_;
};

}  // namespace wordpal
