#include "data_folder.h"

#include <span>
#include <system_error>
#include <vector>

#include "embedded_files.h"

namespace wordpal {
namespace {

std::shared_ptr<pc::Disk> optional_drive(const std::optional<std::filesystem::path>& dir) {
  return dir ? pc::directory_disk(*dir) : nullptr;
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
  if (options.data) return pc::directory_disk(*options.data);
  if (const auto exe_dir = executable_dir()) {
    if (const auto dir = installed_data_dir(*exe_dir)) return pc::directory_disk(*dir);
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
