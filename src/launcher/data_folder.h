#pragma once
// Where the pictures come from: --data, else the picture folder that came
// with the executable, else the pictures built into it.

#include <filesystem>
#include <memory>
#include <optional>

#include "disk.h"
#include "host_options.h"
#include "pc.h"

namespace wordpal {

// The folder holding the running executable (through /proc/self/exe), or
// nothing when it cannot be told.
std::optional<std::filesystem::path> executable_dir();

// The picture directory that belongs to an executable in `exe_dir`:
// `exe_dir/data`, else `exe_dir/../share/wordpal/data`, each only when it
// holds "arrow.pic"; else nothing (the pictures built into the program are
// used then).
std::optional<std::filesystem::path> installed_data_dir(const std::filesystem::path& exe_dir);

// The starting drive C: as the options choose it.
std::shared_ptr<pc::Disk> starting_drive(const HostOptions& options);

// Drives A: and B: from --drive-a and --drive-b; none when not given.
pc::PcSettings drives_and_model(const HostOptions& options);

}  // namespace wordpal
