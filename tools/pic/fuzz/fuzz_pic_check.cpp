// `pic check` on a folder generated from the input: the picture disk's names
// in any case, and what stands under them: bytes as given, well-formed
// pictures and logos of any size, links (to files, to themselves, to
// nowhere), folders, FIFOs, unreadable and sparse files claiming gigabytes.
// The check must end with a list of problems, each naming its file, and read
// no file whole that is larger than its buffer.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "disk_check.h"
#include "disk_layout.h"
#include "logo_codec.h"
#include "pic_error.h"
#include "picture_file.h"

namespace {

namespace fs = std::filesystem;

void remove_scratch_folder();

// One scratch folder for the whole fuzzing process, emptied before each input
// and removed at exit.
const fs::path& scratch_folder() {
  static const fs::path folder = [] {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string name = (base / "fuzz_pic_check.XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) std::abort();
    return fs::path(name);
  }();
  // Registered after the folder is made, so it runs before the path is gone.
  static const bool removed_at_exit = std::atexit(remove_scratch_folder) == 0;
  (void)removed_at_exit;
  return folder;
}

void remove_scratch_folder() {
  std::error_code ignored;
  fs::remove_all(scratch_folder(), ignored);
}

class Reader {
 public:
  Reader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string bytes(std::size_t n) {
    n = std::min(n, size_ - std::min(at_, size_));
    std::string out(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return out;
  }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

std::string name_for(uint8_t which, uint8_t spelling) {
  const auto& files = pic::disk_files();
  static constexpr const char* kOthers[] = {"flashlight", "astronaut", "arrow.picture",
                                            "a b",        ".hidden",   "logo.dat.bak"};
  if (which >= files.size()) return kOthers[(which - files.size()) % std::size(kOthers)];
  std::string name = files[which].dos_name;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if ((spelling >> (i % 8)) & 1)
      name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
  }
  return name;
}

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> picture_from(Reader& in) {
  const int width = (in.byte() % 80 + 1) * 4, height = in.byte() % 200 + 1,
            frames = in.byte() % 4 + 1;
  pic::PixelImage strip(width * frames, height);
  const std::string seed = in.bytes(16);
  for (std::size_t i = 0; i < strip.values.size(); ++i) {
    strip.values[i] = seed.empty() ? 0 : static_cast<uint8_t>((seed[i % seed.size()] + i / 7) & 3);
  }
  try {
    return pic::encode_picture(strip, frames, "fuzz");
  } catch (const pic::PicError&) {
    return {};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& dir = scratch_folder();
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());

  Reader in(data, size);
  std::string previous;
  for (int entries = 0; !in.done() && entries < 64; ++entries) {
    const std::string name = name_for(in.byte(), in.byte());
    const fs::path path = dir / name;
    if (fs::exists(fs::symlink_status(path))) continue;
    const uint8_t kind = in.byte() % 8;
    switch (kind) {
      case 0: write_file(path, in.bytes(in.byte() * 64 + in.byte())); break;
      case 1: {
        const std::vector<uint8_t> bytes = picture_from(in);
        write_file(path, std::string(bytes.begin(), bytes.end()));
        break;
      }
      case 2: {
        const int width = (in.byte() % 80 + 1) * 4, height = in.byte() % 200 + 1;
        try {
          const std::vector<uint8_t> bytes = pic::pack_logo(pic::PixelImage(width, height), "fuzz");
          write_file(path, std::string(bytes.begin(), bytes.end()));
        } catch (const pic::PicError&) {
        }
        break;
      }
      case 3: fs::create_symlink(previous.empty() ? name : previous, path); break;
      case 4: fs::create_directory(path); break;
      case 5: ::mkfifo(path.c_str(), 0644); break;
      case 6:
        write_file(path, in.bytes(in.byte()));
        ::chmod(path.c_str(), 0);
        break;
      default: {
        write_file(path, in.bytes(16));
        const std::uintmax_t claimed =
            (std::uintmax_t{in.byte()} << 24) | (std::uintmax_t{in.byte()} << 8);
        fs::resize_file(path, claimed);
        break;
      }
    }
    previous = name;
  }

  const pic::CheckResult result = pic::check_disk(dir);
  for (const std::string& problem : result.problems) {
    if (problem.find(": ") == std::string::npos) std::abort();
  }
  return 0;
}
