#include "data_folder.h"

#include <cstdio>
#include <span>
#include <system_error>
#include <vector>

#include "embedded_files.h"

namespace wordpal {
namespace {

// A picture that is there but cannot be read gets its line on standard
// error: the program itself goes on as for a missing one, silently.
std::shared_ptr<pc::Disk> folder_drive(const std::filesystem::path& dir) {
  return pc::directory_disk(dir, [](const std::string& line) {
    std::fprintf(stderr, "wordpal: %s\n", line.c_str());
  });
}

std::shared_ptr<pc::Disk> optional_drive(const std::optional<std::filesystem::path>& dir) {
  return dir ? folder_drive(*dir) : nullptr;
}

}  // namespace

std::optional<std::filesystem::path> executable_dir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return std::nullopt;
  return exe.parent_path();
}

std::optional<std::filesystem::path> installed_data_dir(const std::filesystem::path& exe_dir) {
  std::error_code ec;
  for (const auto& dir : {exe_dir / "data", exe_dir / ".." / "share" / "wordpal" / "data"}) {
    // In a build tree `data` also exists before any picture is built into
    // it (it is CMake's folder for data/): only a folder holding the menu's
    // arrow counts as a picture disk.
    if (std::filesystem::is_directory(dir, ec) && pc::directory_disk(dir)->open("ARROW.PIC")) {
      return dir.lexically_normal();
    }
  }
  return std::nullopt;
}

std::shared_ptr<pc::Disk> starting_drive(const HostOptions& options) {
  if (options.data) return folder_drive(*options.data);
  if (const auto exe_dir = executable_dir()) {
    if (const auto dir = installed_data_dir(*exe_dir)) return folder_drive(*dir);
  }
  std::vector<pc::MemoryFile> files;
  for (const EmbeddedFile& file : embedded_files()) {
    files.push_back({file.name, std::span<const uint8_t>(file.data, file.size)});
  }
  return pc::memory_disk(std::move(files));
}

pc::PcSettings drives_and_model(const HostOptions& options) {
  return pc::PcSettings{options.model_byte, starting_drive(options), optional_drive(options.drive_a),
                        optional_drive(options.drive_b)};
}

}  // namespace wordpal
