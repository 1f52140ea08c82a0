/*
 * Finds a word pack by name, folder or file, reads it whole within the zip limits, and turns it
 * into the pack, its vocabulary and its pictures in the program's picture format. load_pack reads
 * a folder through read_folder or a single file through read_file, hands the bytes to the pack
 * reader, and builds the pictures only when no problem was reported. pack_drive then lays those
 * pictures over another disk through OverDisk, whose OwnedFile readers share each picture's bytes.
 * pack_listing loads every pack it finds in order to list it, so a listing reads each pack in
 * full.
 */
#include "pack_source.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "content_source.h"
#include "dos_names.h"
#include "pack_zip.h"
#include "picture_encoding.h"

namespace wordpal {
namespace fs = std::filesystem;
namespace {

// A file read whole, or nothing (with `problem` said) past `limit` or when
// it cannot be read.
std::optional<std::vector<uint8_t>> read_file(const fs::path& path, std::size_t limit,
                                              std::string& problem) {
  std::error_code ec;
  // The size is taken first, so an oversized file is refused before any of it is read; a path
  // whose size cannot be taken is reported with the system's message.
  const auto size = fs::file_size(path, ec);
  if (ec) {
    problem = path.string() + ": " + ec.message();
    return std::nullopt;
  }
  if (size > limit) {
    problem = path.string() + ": more than " + std::to_string(limit) +
              " bytes, more than a pack may hold";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A stream that could not be opened has failbit set and not eofbit, so it is reported here
  // instead of yielding an empty file.
  if (!in.good() && !in.eof()) {
    problem = path.string() + ": cannot be read";
    return std::nullopt;
  }
  return bytes;
}

// A pack folder's files by their paths inside it, within a zip's limits;
// names beginning with '.' are not part of a pack.
std::optional<PackFiles> read_folder(const fs::path& dir, std::string& problem) {
  const ZipLimits limits;
  PackFiles files;
  std::size_t total = 0;
  std::error_code ec;
  fs::recursive_directory_iterator it(dir, ec);
  // increment(ec) is used instead of ++ so an unreadable subfolder ends the loop with ec set,
  // reported below, instead of throwing.
  for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    if (path.filename().string().starts_with('.')) {
      // A hidden folder is skipped whole, its contents never visited; a hidden file is simply
      // passed over.
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (it->is_directory(ec)) continue;
    // The count is checked before reading, so a folder with one file more than max_entries is
    // refused before that file's bytes are read.
    if (files.size() >= limits.max_entries) {
      problem = dir.string() + ": more than " + std::to_string(limits.max_entries) +
                " files, more than a pack may hold";
      return std::nullopt;
    }
    auto bytes = read_file(path, limits.max_entry_bytes, problem);
    if (!bytes) return std::nullopt;
    total += bytes->size();
    // Each file is already at most max_entry_bytes; this checks their running sum after each one.
    if (total > limits.max_total_bytes) {
      problem = dir.string() + ": more than " + std::to_string(limits.max_total_bytes) +
                " bytes, more than a pack may hold";
      return std::nullopt;
    }
    // The key is the path inside the pack with '/' separators, e.g. dir/pictures/cow.png becomes
    // "pictures/cow.png".
    files.emplace(path.lexically_relative(dir).generic_string(), std::move(*bytes));
  }
  if (ec) {
    problem = dir.string() + ": " + ec.message();
    return std::nullopt;
  }
  return files;
}

// A picture as the program's picture file: three frames, a still shown as
// three equal ones.
std::vector<uint8_t> picture_file(const PackPicture& picture) {
  constexpr int kFrames = 3;
  // A picture that already has three frames is encoded as it is; any other frame count is treated
  // as a single still of kFrameWidth by kHeight values.
  if (picture.frames == kFrames) {
    return encode_picture_frames(picture.values, PackPicture::kFrameWidth * kFrames,
                                 PackPicture::kHeight, kFrames);
  }
  std::vector<uint8_t> strip;
  strip.reserve(picture.values.size() * kFrames);
  // Each row of the still is copied three times side by side, so a strip row holds 3 * kFrameWidth
  // values and the three frames come out identical.
  for (int y = 0; y < PackPicture::kHeight; ++y) {
    const auto row =
        picture.values.begin() + static_cast<std::ptrdiff_t>(y) * PackPicture::kFrameWidth;
    for (int f = 0; f < kFrames; ++f)
      strip.insert(strip.end(), row, row + PackPicture::kFrameWidth);
  }
  return encode_picture_frames(strip, PackPicture::kFrameWidth * kFrames, PackPicture::kHeight,
                               kFrames);
}

// Reads a shared byte vector from the start onwards; the shared_ptr keeps the bytes alive as long
// as any opened file, whatever happens to the OverDisk.
class OwnedFile : public pc::DiskFile {
 public:
  explicit OwnedFile(std::shared_ptr<const std::vector<uint8_t>> bytes)
      : bytes_(std::move(bytes)) {}
  std::optional<std::size_t> read(std::span<uint8_t> into) override {
    // n is capped at what is left after at_, so at_ never passes the end and a read at the end
    // returns 0.
    const std::size_t n = std::min(into.size(), bytes_->size() - at_);
    std::copy_n(bytes_->begin() + static_cast<std::ptrdiff_t>(at_), n, into.begin());
    at_ += n;
    return n;
  }

 private:
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
  std::size_t at_ = 0;
};

// Files held in memory over another disk: a name found here is read from
// here, any other from below.
class OverDisk : public pc::Disk {
 public:
  OverDisk(std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> files,
           std::shared_ptr<pc::Disk> below)
      : files_(std::move(files)), below_(std::move(below)) {}
  std::unique_ptr<pc::DiskFile> open(const std::string& dos_name) const override {
    // Names must match exactly; a pack picture with the same name as a file below hides that file.
    if (const auto it = files_.find(dos_name); it != files_.end())
      return std::make_unique<OwnedFile>(it->second);
    // With no disk below, a name not held here opens nothing.
    return below_ ? below_->open(dos_name) : nullptr;
  }

 private:
  std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> files_;
  std::shared_ptr<pc::Disk> below_;
};

// Only the extension is looked at; the file need not exist.
bool is_pack_file(const fs::path& path) { return path.extension() == ".wordpack"; }

}  // namespace

PackPlaces pack_places(const std::optional<fs::path>& exe_dir, const char* xdg_data_home,
                       const char* home) {
  PackPlaces places;
  // XDG_DATA_HOME counts only when it is an absolute path; otherwise a non-empty HOME is used.
  if (xdg_data_home && *xdg_data_home == '/')
    places.folders.push_back(fs::path(xdg_data_home) / "wordpal" / "packs");
  else if (home && *home)
    places.folders.push_back(fs::path(home) / ".local" / "share" / "wordpal" / "packs");
  // These come after the user's folder, so a user's pack with the same name as one shipped with
  // the program is found first.
  if (exe_dir)
    for (const ContentPlace place : places_with_the_program())
      places.folders.push_back(content_path(Content::Packs, place, *exe_dir)->lexically_normal());
  return places;
}

std::optional<fs::path> find_pack(const std::string& choice, const PackPlaces& places) {
  std::error_code ec;
  const fs::path given(choice);
  // A slash, an existing path, or a .wordpack ending makes `choice` a path taken as given, even
  // "en" when a file of that name exists here.
  if (choice.find('/') != std::string::npos || fs::exists(given, ec) || is_pack_file(given))
    return given;
  if (choice == kBuiltInPackId) return std::nullopt;
  for (const fs::path& folder : places.folders) {
    // In each folder a NAME folder is preferred to NAME.wordpack, and the first folder holding
    // either wins.
    if (fs::is_directory(folder / choice, ec)) return folder / choice;
    if (fs::is_regular_file(folder / (choice + ".wordpack"), ec))
      return folder / (choice + ".wordpack");
  }
  // Returning the path lets load_pack report it as no such word pack.
  return given;  // not found: reading it says so
}

PackLoad load_pack(const fs::path& path) {
  PackLoad load;
  std::error_code ec;
  PackReading reading;
  std::string problem;
  // A folder is read file by file; anything else that exists is read as a zip, itself held to the
  // zip's total byte limit.
  if (fs::is_directory(path, ec)) {
    const auto files = read_folder(path, problem);
    if (!files) {
      load.problems.push_back(problem);
      return load;
    }
    reading = read_word_pack(*files);
  } else if (fs::exists(path, ec)) {
    const auto zip = read_file(path, ZipLimits{}.max_total_bytes, problem);
    if (!zip) {
      load.problems.push_back(problem);
      return load;
    }
    reading = read_word_pack_zip(*zip, path.filename().string());
  } else {
    load.problems.push_back(path.string() +
                            ": no such word pack (give a pack's folder, its .wordpack file, or "
                            "the name of an installed pack; --list-packs lists them)");
    return load;
  }
  for (const PackProblem& p : reading.problems)
    load.problems.push_back(path.string() + ": " + p.text());
  // Any problem, even one reported with a pack, leaves `content` empty.
  if (!reading.pack || !load.problems.empty()) return load;

  PackContent content;
  content.pack = std::move(*reading.pack);
  const PictureNames names =
      content.pack.id == kBuiltInPackId ? PictureNames::ByWord : PictureNames::ByNumber;
  content.vocabulary = vocabulary_of(content.pack, names);
  // Vocabulary words are indexed alongside the pack's words, so word w's picture name goes with
  // word w's picture.
  for (std::size_t w = 0; w < content.pack.words.size(); ++w) {
    const std::string& name = content.vocabulary.words[w].picture;
    // The key is the DOS form of the picture name when dos_file_name gives one, else the name
    // unchanged.
    content.pictures[dos_file_name(name).value_or(name)] =
        picture_file(content.pack.words[w].picture);
  }
  load.content = std::move(content);
  return load;
}

std::shared_ptr<pc::Disk> pack_drive(const std::map<std::string, std::vector<uint8_t>>& pictures,
                                     std::shared_ptr<pc::Disk> below) {
  std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> files;
  for (const auto& [name, bytes] : pictures)
    files[name] = std::make_shared<const std::vector<uint8_t>>(bytes);
  return std::make_shared<OverDisk>(std::move(files), std::move(below));
}

std::shared_ptr<const host_common::VoiceBank> pack_voice(const WordPack& pack) {
  auto bank = std::make_shared<host_common::VoiceBank>();
  for (const auto& [name, bytes] : pack.clips) {
    // Only a clip starting with the four bytes "RIFF" is taken as WAV; any other clip, one shorter
    // than four bytes included, is handed over as Ogg Vorbis.
    const bool wav = bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "RIFF");
    bank->replace(name, wav ? host_common::ClipFormat::Wav : host_common::ClipFormat::OggVorbis,
                  bytes);
  }
  return bank;
}

std::vector<std::string> pack_listing(const PackPlaces& places) {
  const WordPack built_in = built_in_pack();
  std::vector<std::string> lines = {built_in.id + "\t" + built_in.name + "\t" + built_in.language +
                                    "\t" + std::to_string(built_in.words.size()) + "\tbuilt in"};
  for (const fs::path& folder : places.folders) {
    std::error_code ec;
    std::vector<fs::path> found;
    // A folder that is missing or cannot be read ends this loop quietly and lists nothing.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().filename().string().starts_with('.')) continue;
      if (it->is_directory(ec) || is_pack_file(it->path())) found.push_back(it->path());
    }
    // Sorting makes each folder's listing follow path order, not the order the directory returns.
    std::sort(found.begin(), found.end());
    for (const fs::path& path : found) {
      // The installed copy of the built-in words is the built-in line.
      if (path.filename() == kBuiltInPackId) continue;
      const PackLoad load = load_pack(path);
      if (!load.content) {
        // A pack that fails to load keeps the same five tab-separated columns, with '?' for what
        // could not be read.
        lines.push_back("?\t(a pack with problems: wordpal-pic pack-check lists them)\t?\t?\t" +
                        path.string());
        continue;
      }
      const WordPack& p = load.content->pack;
      lines.push_back(p.id + "\t" + p.name + "\t" + p.language + "\t" +
                      std::to_string(p.words.size()) + "\t" + path.string());
    }
  }
  return lines;
}

}  // namespace wordpal
