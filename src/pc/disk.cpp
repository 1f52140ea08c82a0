#include "disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <system_error>

namespace wordpal::pc {
namespace {

class DescriptorFile final : public DiskFile {
 public:
  explicit DescriptorFile(int fd) : fd_(fd) {}
  DescriptorFile(const DescriptorFile&) = delete;
  DescriptorFile& operator=(const DescriptorFile&) = delete;
  ~DescriptorFile() override { close(fd_); }

  std::optional<std::size_t> read(std::span<uint8_t> into) override {
    std::size_t done = 0;
    while (done < into.size()) {
      const ssize_t n = ::read(fd_, into.data() + done, into.size() - done);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        return std::nullopt;
      }
      done += static_cast<std::size_t>(n);
    }
    return done;
  }

 private:
  int fd_;
};

class DirectoryDisk final : public Disk {
 public:
  DirectoryDisk(std::filesystem::path directory, DiskProblemReport report)
      : directory_(std::move(directory)), report_(std::move(report)) {}

  // Looks the name up in the listing rather than building a path from it, so
  // no name can reach outside the directory.
  std::unique_ptr<DiskFile> open(const std::string& dos_name) const override {
    if (!listed_) list();
    auto found = listing_.find(dos_name);
    if (found == listing_.end()) {
      list();  // added since the listing, perhaps
      found = listing_.find(dos_name);
      if (found == listing_.end()) return nullptr;
    }
    int error = 0;
    if (auto file = open_entry(found->second, error)) return file;
    if (error != ENOENT) return nullptr;
    // Gone since the listing: renamed, say. The listing as it is now.
    list();
    found = listing_.find(dos_name);
    if (found == listing_.end()) return nullptr;
    return open_entry(found->second, error);
  }

 private:
  struct Entry {
    std::filesystem::path path;
    std::filesystem::file_type type;
  };

  void list() const {
    listing_.clear();
    listed_ = true;
    DIR* folder = opendir(directory_.c_str());
    if (folder == nullptr) return;
    while (const dirent* entry = readdir(folder)) {
      const std::string_view own_name = entry->d_name;
      const auto dos_name = dos_file_name(own_name);
      if (!dos_name || !names_dos_file(own_name, *dos_name)) continue;
      std::filesystem::path path = directory_ / own_name;
      listing_[*dos_name].push_back({path, type_of(*entry, path)});
    }
    closedir(folder);
    // On a case-sensitive host "arrow.pic" and "ARROW.PIC" may both exist:
    // the first by name is taken, so that every run picks the same one.
    for (auto& [name, entries] : listing_) {
      std::sort(entries.begin(), entries.end(),
                [](const Entry& a, const Entry& b) { return a.path < b.path; });
    }
  }

  // The first regular file of `entries`; `error` is errno when it could not
  // be opened. Entries that are no regular file are reported when no file is.
  std::unique_ptr<DiskFile> open_entry(const std::vector<Entry>& entries, int& error) const {
    error = 0;
    const auto regular = std::find_if(entries.begin(), entries.end(), [](const Entry& e) {
      return e.type == std::filesystem::file_type::regular;
    });
    if (regular == entries.end()) {
      report_once(entries.front().path, not_a_file(entries.front()));
      return nullptr;
    }
    // No link followed, and no wait on a FIFO put there since the listing.
    const int fd = ::open(regular->path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      error = errno;
      if (error != ENOENT) {
        report_once(regular->path, "cannot read the picture file " + regular->path.string() + ": " +
                                       std::strerror(error));
      }
      return nullptr;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      close(fd);
      report_once(regular->path,
                  "the picture file " + regular->path.string() + " is not a plain file");
      return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::make_unique<DescriptorFile>(fd);
  }

  // From the listing itself where the file system tells it, else a look.
  static std::filesystem::file_type type_of(const dirent& entry,
                                            const std::filesystem::path& path) {
    using Type = std::filesystem::file_type;
    switch (entry.d_type) {
      case DT_REG: return Type::regular;
      case DT_LNK: return Type::symlink;
      case DT_DIR: return Type::directory;
      case DT_UNKNOWN: {
        std::error_code error;
        const auto status = std::filesystem::symlink_status(path, error);
        return error ? Type::unknown : status.type();
      }
      default: return Type::unknown;  // a FIFO, a socket, a device
    }
  }

  static std::string not_a_file(const Entry& entry) {
    const std::string start = "the picture file " + entry.path.string();
    switch (entry.type) {
      case std::filesystem::file_type::symlink:
        return start + " is a link, and links are not followed";
      case std::filesystem::file_type::directory: return start + " is a folder, not a file";
      default: return start + " is not a plain file";
    }
  }

  void report_once(const std::filesystem::path& path, const std::string& line) const {
    if (report_ && reported_.insert(path.string()).second) report_(line);
  }

  std::filesystem::path directory_;
  DiskProblemReport report_;
  // The listing by DOS name, kept between opens (see directory_disk).
  mutable std::map<std::string, std::vector<Entry>> listing_;
  mutable bool listed_ = false;
  mutable std::set<std::string> reported_;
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

std::shared_ptr<Disk> directory_disk(std::filesystem::path directory, DiskProblemReport report) {
  return std::make_shared<DirectoryDisk>(std::move(directory), std::move(report));
}

std::shared_ptr<Disk> memory_disk(std::vector<MemoryFile> files) {
  return std::make_shared<MemoryDisk>(std::move(files));
}

}  // namespace wordpal::pc
