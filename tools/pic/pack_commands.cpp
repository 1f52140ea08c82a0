/*
 * Checks packs and zips pack folders using the program's own pack reader. read_pack_folder gathers
 * a folder's files into a name-to-bytes collection, under the same entry, per-file and total
 * limits as a zipped pack. pack_check reads either that collection or a whole zip and reports on
 * it. pack_zip checks the target's location, the names and the whole pack before writing any
 * bytes.
 */
#include "pack_commands.h"

#include <system_error>

#include "file_io.h"
#include "pack_zip.h"
#include "pic_error.h"
#include "word_pack.h"

namespace pic {
namespace {

// Every problem first, then the count, with the plural chosen by it: "1 problem", "3 problems".
void report(const wordpal::PackReading& reading, const std::string& what, std::ostream& err) {
  for (const wordpal::PackProblem& problem : reading.problems) err << problem.text() << '\n';
  err << what << ": " << reading.problems.size() << " problem"
      << (reading.problems.size() == 1 ? "" : "s") << '\n';
}

}  // namespace

wordpal::PackFiles read_pack_folder(const std::filesystem::path& dir) {
  const wordpal::ZipLimits limits;
  std::error_code ec;
  // An error from the check also counts as not a folder.
  if (!std::filesystem::is_directory(dir, ec)) throw PicError(dir.string() + ": not a folder");
  wordpal::PackFiles files;
  std::size_t total = 0;
  std::filesystem::recursive_directory_iterator it(dir, ec);
  if (ec) throw PicError(dir.string() + ": " + ec.message());
  for (const std::filesystem::recursive_directory_iterator end; it != end; it.increment(ec)) {
    if (ec) throw PicError(dir.string() + ": " + ec.message());
    const std::filesystem::path& path = it->path();
    if (path.filename().string().starts_with('.')) {
      // Stopping recursion here leaves everything inside a dot-named folder out as well.
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    // is_directory follows links, so a link to a folder is skipped here, and with its default
    // options the iterator does not descend into it.
    if (it->is_directory(ec)) continue;
    const std::string name = path.lexically_relative(dir).generic_string();
    // Counted before reading, so a folder of exactly max_entries files passes, and one more throws
    // before that file is read.
    if (files.size() >= limits.max_entries)
      throw PicError(dir.string() + ": more than " + std::to_string(limits.max_entries) +
                     " files, more than a pack may hold");
    std::vector<uint8_t> bytes =
        read_bytes(path, limits.max_entry_bytes, "the largest file of a pack");
    // The total is checked after each file, so reading goes at most one file's worth past the
    // limit before throwing.
    total += bytes.size();
    if (total > limits.max_total_bytes)
      throw PicError(dir.string() + ": more than " + std::to_string(limits.max_total_bytes) +
                     " bytes, more than a pack may hold");
    files.emplace(name, std::move(bytes));
  }
  return files;
}

int pack_check(const std::filesystem::path& pack, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  wordpal::PackReading reading;
  if (std::filesystem::is_directory(pack, ec)) {
    reading = wordpal::read_word_pack(read_pack_folder(pack));
  } else {
    // A zip file is read whole, under the total-size limit, before it is parsed.
    const std::vector<uint8_t> zip =
        read_bytes(pack, wordpal::ZipLimits{}.max_total_bytes, "the largest word pack");
    reading = wordpal::read_word_pack_zip(zip, pack.filename().string());
  }
  // The exit code depends only on whether the reader produced a pack.
  if (!reading.pack) {
    report(reading, pack.string(), err);
    return 1;
  }
  const wordpal::WordPack& p = *reading.pack;
  out << pack.string() << ": pack " << p.id << " \"" << p.name << "\" (" << p.language << "), "
      << p.words.size() << " words, " << p.clips.size() << " clips\n";
  return 0;
}

int pack_zip(const std::filesystem::path& dir, const std::filesystem::path& file, std::ostream& out,
             std::ostream& err) {
  std::error_code ec;
  const auto folder = std::filesystem::weakly_canonical(dir, ec);
  const auto target = std::filesystem::weakly_canonical(file, ec);
  // Example: folder /w/pack with target /w/pack/a.wordpack gives "a.wordpack" and is refused,
  // while /w/a.wordpack gives "../a.wordpack" and passes; the folder itself gives "." and is
  // refused.
  const auto inside = target.lexically_relative(folder);
  if (!inside.empty() && *inside.begin() != "..")
    throw PicError(file.string() + ": put the .wordpack outside the pack's folder (" +
                   dir.string() + "), or it would be zipped into the next one");
  const wordpal::PackFiles files = read_pack_folder(dir);
  // Names are checked first, then the reader runs its full check, all before write_zip, so a
  // failing pack leaves the target file unwritten.
  for (const auto& [name, bytes] : files)
    if (!wordpal::safe_pack_path(name))
      throw PicError(dir.string() + ": the file \"" + name +
                     "\" has a name other systems cannot unpack safely — rename it");
  const wordpal::PackReading reading = wordpal::read_word_pack(files);
  if (!reading.pack) {
    report(reading, dir.string(), err);
    err << "pic pack-zip: " << file.string() << " not written\n";
    return 1;
  }
  const std::vector<uint8_t> zip = wordpal::write_zip(files);
  write_bytes(file, zip);
  out << file.string() << ": " << files.size() << " files, " << zip.size() << " bytes\n";
  return 0;
}

}  // namespace pic
