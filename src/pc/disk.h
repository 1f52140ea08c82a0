#pragma once
// Disks as DOS shows them: flat sets of files under 8.3 names. A drive is
// backed by a host directory or by files held in memory (the pictures built
// into the program).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dos_names.h"

namespace wordpal::pc {

// The name DOS would look for ("flashlight" gives "FLASHLIG", "arrow.pic"
// gives "ARROW.PIC"), or nothing for a name DOS refuses.
using wordpal::dos_file_name;

class DiskFile {
 public:
  virtual ~DiskFile() = default;
  // Reads up to into.size() bytes from where the last read stopped; the
  // count read (0 at the end), or nothing on a read error.
  virtual std::optional<std::size_t> read(std::span<uint8_t> into) = 0;
};

class Disk {
 public:
  virtual ~Disk() = default;
  // Opens the file whose name is the canonical DOS name given (see
  // dos_file_name), or nothing when there is none.
  virtual std::unique_ptr<DiskFile> open(const std::string& dos_name) const = 0;
};

// Told one line, once for each file, about a file a disk holds but cannot
// use: "cannot read the picture file DIR/NAME: Permission denied".
using DiskProblemReport = std::function<void(const std::string& line)>;

// A host directory as a disk: a file is found when its own name is a valid
// DOS name equal to the one asked for, in any case ("FlashLig", "flashlig").
// Only regular files count; subdirectories and links are not followed.
//
// The directory is listed once and the listing kept; it is listed again
// only when a name is not in it (a file added since) or a file in it has
// gone, so that a folder of many other files costs one listing, not one a
// load.
//
// A file with the name asked for that cannot be used (it cannot be opened,
// or it is a link, a folder or a device) is not found, as if missing, and
// `report` (when given) hears of it once.
std::shared_ptr<Disk> directory_disk(std::filesystem::path directory,
                                     DiskProblemReport report = nullptr);

struct MemoryFile {
  std::string name;                // as on the disk, any case
  std::span<const uint8_t> bytes;  // must outlive the disk
};
std::shared_ptr<Disk> memory_disk(std::vector<MemoryFile> files);

}  // namespace wordpal::pc
