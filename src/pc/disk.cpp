#include "disk.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace wordpal::pc {
namespace {

class StreamFile final : public DiskFile {
 public:
  explicit StreamFile(const std::filesystem::path& path) : in_(path, std::ios::binary) {}
  bool is_open() const { return in_.is_open(); }

  std::optional<std::size_t> read(std::span<uint8_t> into) override {
    if (in_.bad()) return std::nullopt;
    if (in_.eof() || into.empty()) return 0;
    in_.read(reinterpret_cast<char*>(into.data()), static_cast<std::streamsize>(into.size()));
    if (in_.bad()) return std::nullopt;
    return static_cast<std::size_t>(in_.gcount());
  }

 private:
  std::ifstream in_;
};

class DirectoryDisk final : public Disk {
 public:
  explicit DirectoryDisk(std::filesystem::path directory) : directory_(std::move(directory)) {}

  // Scans the directory rather than building a path from the name, so no
  // name can reach outside it. Links are not followed.
  std::unique_ptr<DiskFile> open(const std::string& dos_name) const override {
    std::error_code error;
    std::vector<std::filesystem::path> matches;
    for (std::filesystem::directory_iterator it(directory_, error), end; !error && it != end;
         it.increment(error)) {
      std::error_code status_error;
      const auto type = it->symlink_status(status_error).type();
      if (status_error || type != std::filesystem::file_type::regular) continue;
      if (names_dos_file(it->path().filename().string(), dos_name)) matches.push_back(it->path());
    }
    if (matches.empty()) return nullptr;
    // On a case-sensitive host "arrow.pic" and "ARROW.PIC" may both exist:
    // take the first by name so that every run picks the same one.
    std::sort(matches.begin(), matches.end());
    auto file = std::make_unique<StreamFile>(matches.front());
    if (!file->is_open()) return nullptr;
    return file;
  }

 private:
  std::filesystem::path directory_;
};

class MemorySpanFile final : public DiskFile {
 public:
  explicit MemorySpanFile(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  std::optional<std::size_t> read(std::span<uint8_t> into) override {
    const std::size_t n = std::min(into.size(), bytes_.size() - at_);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), n, into.begin());
    at_ += n;
    return n;
  }

 private:
  std::span<const uint8_t> bytes_;
  std::size_t at_ = 0;
};

class MemoryDisk final : public Disk {
 public:
  explicit MemoryDisk(std::vector<MemoryFile> files) : files_(std::move(files)) {}
  std::unique_ptr<DiskFile> open(const std::string& dos_name) const override {
    for (const MemoryFile& f : files_)
      if (names_dos_file(f.name, dos_name)) return std::make_unique<MemorySpanFile>(f.bytes);
    return nullptr;
  }

 private:
  std::vector<MemoryFile> files_;
};

}  // namespace

std::shared_ptr<Disk> directory_disk(std::filesystem::path directory) {
  return std::make_shared<DirectoryDisk>(std::move(directory));
}

std::shared_ptr<Disk> memory_disk(std::vector<MemoryFile> files) {
  return std::make_shared<MemoryDisk>(std::move(files));
}

}  // namespace wordpal::pc
