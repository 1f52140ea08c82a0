/*
 * Checks a built picture folder against the fixed list disk_files(). files_by_dos_name maps the
 * folder's entries to the DOS names the program would open them under and records why an entry
 * would not be read. check_disk then takes each expected file in turn: absent or refused, then too
 * large, then decoded with load_disk_picture, then checked for frame sizes, rooms and movement.
 * All problems accumulate as "NAME: ..." strings, and a file failing an earlier step is not
 * checked further.
 */
#include "disk_check.h"

#include <optional>

#include "dos_names.h"
#include "file_io.h"
#include "logo_codec.h"
#include "pic_error.h"

namespace pic {
namespace {

// DOS upper-cases ASCII letters only.
std::string upper(std::string text) {
  // Only ASCII letters change, so any other bytes stay as they are when compared with
  // dos_file_name's result.
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Size problems, found from the folder before a byte is read: a file over its
// buffer is cut short by the program, so its pictures are not worth decoding.
bool check_size(const DiskFile& file, std::uint64_t bytes, std::vector<std::string>& problems) {
  // A file that must fill its buffer has to match the limit exactly, and the message describes it
  // as one full-screen frame. Any other file only has to stay at or under the limit. False tells
  // the caller to skip decoding.
  const auto limit = static_cast<std::uint64_t>(file.max_bytes);
  if (file.fills_buffer && bytes != limit) {
    problems.push_back(file.dos_name + ": " + std::to_string(bytes) +
                       " bytes, but it must be exactly " + std::to_string(file.max_bytes) +
                       " (one " + size_text(wordpal::kScreenWidth, wordpal::kScreenHeight) +
                       " frame)");
    return false;
  }
  if (bytes > limit) {
    problems.push_back(file.dos_name + ": " + std::to_string(bytes) + " bytes, more than its " +
                       std::to_string(file.max_bytes) + "-byte " +
                       (file.kind == FileKind::PackedLogo ? "read limit" : "buffer"));
    return false;
  }
  return true;
}

// Problems with a file whose bytes read and decode.
void check_picture(const DiskFile& file, const DecodedPicture& picture,
                   std::vector<std::string>& problems) {
  const std::string& name = file.dos_name;
  const int w = picture.frame_width(), h = picture.frame_height();
  auto problem = [&](const std::string& what) { problems.push_back(name + ": " + what); };

  // An exact_frames of 0 allows any number of frames.
  if (file.exact_frames != 0 && picture.frames() != file.exact_frames) {
    problem(std::to_string(picture.frames()) + " frame" + (picture.frames() == 1 ? "" : "s") +
            " of " + size_text(w, h) + ", but it must have exactly " +
            std::to_string(file.exact_frames));
  }
  // Starts at the second frame, since each later header is compared with the picture's frame size
  // and numbered from 1 in the message.
  for (int f = 1; f < picture.frames(); ++f) {
    const FrameHeader& header = picture.headers[static_cast<std::size_t>(f)];
    if (header.width != w || header.height != h) {
      problem("frame " + std::to_string(f + 1) + "'s header says " +
              size_text(header.width, header.height) + ", but frame 1 is " + size_text(w, h));
    }
  }
  // Every room must hold the frame. A word's frame of 224 by 100 fits the 224 by 68 place in width
  // but still fails on height.
  for (const Room& room : file.rooms) {
    if (w > room.max_width || h > room.max_height) {
      problem("a " + size_text(w, h) + " frame does not fit " + room.where + ": at most " +
              size_text(room.max_width, room.max_height));
    }
  }
}

// The reward animation cycles a word's frames: frames that (nearly) repeat
// each other leave the picture standing still.
constexpr int kLeastVisibleChange = 24;  // pixels

// Frames sit side by side in the strip, so frame `a` starts at column a*width. With width 224,
// frame index 2 begins at column 448.
int pixels_differing(const PixelImage& strip, int width, int a, int b) {
  int count = 0;
  for (int y = 0; y < strip.height; ++y) {
    for (int x = 0; x < width; ++x)
      count += strip.at(a * width + x, y) != strip.at(b * width + x, y);
  }
  return count;
}

void check_movement(const DiskFile& file, const DecodedPicture& picture,
                    std::vector<std::string>& problems) {
  // Every pair is compared, not only neighbours: 3 frames give the pairs 1–2, 1–3 and 2–3, and
  // each pair under the threshold is reported separately.
  for (int a = 0; a < picture.frames(); ++a) {
    for (int b = a + 1; b < picture.frames(); ++b) {
      const int differing = pixels_differing(picture.strip, picture.frame_width(), a, b);
      if (differing < kLeastVisibleChange) {
        problems.push_back(file.dos_name + ": frames " + std::to_string(a + 1) + " and " +
                           std::to_string(b + 1) + " differ in only " + std::to_string(differing) +
                           " pixels; the animation needs visible movement");
      }
    }
  }
}

}  // namespace

std::map<std::string, FolderEntry> files_by_dos_name(const std::filesystem::path& dir,
                                                     std::vector<std::string>& problems) {
  std::map<std::string, FolderEntry> files;
  std::error_code ec;
  // The error_code forms turn failures into PicError naming the directory instead of a filesystem
  // exception.
  std::filesystem::directory_iterator it(dir, ec);
  if (ec) throw PicError(dir.string() + ": cannot read the directory (" + ec.message() + ")");
  for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    // `ec` here comes from the increment at the end of the previous pass.
    if (ec) throw PicError(dir.string() + ": cannot read the directory (" + ec.message() + ")");
    const std::string own = it->path().filename().string();
    const std::optional<std::string> name = wordpal::dos_file_name(own);
    if (!name) {
      // DOS refuses the name: nothing the program asks for. But a write of
      // this tool cut short may have left its temporary file here.
      for (const DiskFile& file : disk_files()) {
        // A rejected name is tested against every disk file as a temporary name, and each match
        // adds its own problem.
        if (!is_temporary_file_name(upper(own), file.dos_name)) continue;
        // Removing the file of a write under way would break that write.
        problems.push_back(file.dos_name + ": " + own +
                           (being_written(it->path())
                                ? " is being written by a pic running now; check again once it "
                                  "has finished"
                                : " is a temporary file left by an interrupted pic; remove it"));
      }
      continue;
    }
    std::error_code status_error;
    // symlink_status does not follow links, so a link reports as symlink rather than as its
    // target's type.
    const auto type = it->symlink_status(status_error).type();
    std::string refusal;
    // A name that DOS maps to something other than its own upper-cased form would be opened under
    // the mapped name, so it is kept but refused.
    if (*name != upper(own)) {
      refusal = own + " is not an 8.3 name; the program opens only a file named " + *name;
    } else if (type == std::filesystem::file_type::symlink) {
      refusal = own + " is a link; the program does not follow links and would take it for missing";
    } else if (status_error || type != std::filesystem::file_type::regular) {
      refusal = own + " is not a regular file; the program would take it for missing";
    }
    // The first entry for a DOS name is kept. A later readable entry replaces a refused one,
    // because that is the one the program would read.
    const auto [where, added] = files.emplace(*name, FolderEntry{it->path(), refusal});
    if (added) continue;
    if (!where->second.refusal.empty()) {
      if (refusal.empty()) where->second = {it->path(), refusal};  // the one the program reads
    } else if (refusal.empty()) {
      problems.push_back(*name + ": two files by that name, " +
                         where->second.path.filename().string() + " and " + own +
                         " (DOS names ignore case)");
    }
  }
  return files;
}

DecodedPicture load_disk_picture(const DiskFile& file, const FolderEntry& entry) {
  // Refused entries fail here, so callers never read a file the program would not see.
  if (!entry.refusal.empty()) throw PicError(file.dos_name + ": " + entry.refusal);
  std::optional<FileSource> source;
  try {
    source.emplace(entry.path, file.dos_name);
  } catch (const PicError& e) {
    throw PicError(std::string(e.what()) + "; the program would take it for missing");
  }
  const std::string limit =
      std::string("its ") + (file.kind == FileKind::PackedLogo ? "read limit" : "buffer");
  // Reading stops at the buffer size, matching what the program sees of a larger file.
  const std::vector<uint8_t> bytes =
      read_at_most(*source, static_cast<std::size_t>(file.max_bytes), limit);
  if (file.kind == FileKind::PackedLogo) {
    // The logo is packed on disk, so it is unpacked before decoding.
    return decode_picture(unpack_logo_strict(bytes, file.dos_name), file.dos_name);
  }
  return decode_picture(bytes, file.dos_name);
}

CheckResult check_disk(const std::filesystem::path& dir) {
  CheckResult result;
  const auto files = files_by_dos_name(dir, result.problems);
  // Only files that pass every step before the totals are counted, so these figures are accurate
  // only when there are no problems.
  std::uint64_t total = 0, logo_bytes = 0;
  for (const DiskFile& file : disk_files()) {
    const auto found = files.find(file.dos_name);
    if (found == files.end()) {
      result.problems.push_back(file.dos_name + ": missing from " + dir.string());
      continue;
    }
    const FolderEntry& entry = found->second;
    if (!entry.refusal.empty()) {
      result.problems.push_back(file.dos_name + ": " + entry.refusal);
      continue;
    }
    try {
      const std::uint64_t bytes = std::filesystem::file_size(entry.path);
      if (!check_size(file, bytes, result.problems)) continue;
      const DecodedPicture picture = load_disk_picture(file, entry);
      check_picture(file, picture, result.problems);
      if (file.exact_frames > 1) check_movement(file, picture, result.problems);
      total += bytes;
      // The packed size on disk, which the summary compares with LOGO_READ_LIMIT.
      if (file.kind == FileKind::PackedLogo) logo_bytes = bytes;
    } catch (const PicError& e) {
      // The messages of the readers already start with the file's name.
      result.problems.push_back(e.what());
    } catch (const std::filesystem::filesystem_error& e) {
      result.problems.push_back(file.dos_name + ": " + e.what());
    }
  }
  // Built even when there are problems; check prints it only when the list is empty.
  result.summary = "pic check: all " + std::to_string(disk_files().size()) + " files of " +
                   dir.string() + " are in order (" + std::to_string(total) +
                   " bytes; logo.dat packed to " + std::to_string(logo_bytes) + " of " +
                   std::to_string(wordpal::LOGO_READ_LIMIT) + ")";
  return result;
}

}  // namespace pic
