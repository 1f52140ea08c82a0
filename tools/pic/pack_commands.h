#pragma once
// The word pack's commands: checking a pack (a folder or a .wordpack) with
// the program's own reader, and zipping a folder into a .wordpack.

#include <filesystem>
#include <ostream>

#include "pack_files.h"

namespace pic {

// Every file under `dir`, by its path inside it with '/' between the parts;
// names beginning with '.' (a system's or an editor's) are left out, links
// to folders are not followed. Throws PicError past the limits a zipped pack
// has too.
wordpal::PackFiles read_pack_folder(const std::filesystem::path& dir);

// The reader's list of problems on `err`, one a line, or what the pack holds
// on `out`. 0 for a pack with no problem, 1 otherwise.
int pack_check(const std::filesystem::path& pack, std::ostream& out, std::ostream& err);

// Writes the folder `dir` as a .wordpack of stored entries, after checking
// it whole: a pack with a problem is not written (the list goes to `err`).
// Returns 0 when written, 1 otherwise.
int pack_zip(const std::filesystem::path& dir, const std::filesystem::path& file, std::ostream& out,
             std::ostream& err);

}  // namespace pic
