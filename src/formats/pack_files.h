#pragma once
// A word pack's files by their paths inside the pack ("pack.tsv",
// "pictures/cat.png"), whether they came from a folder or a zip: the reader
// sees only this.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace wordpal {

using PackFiles = std::map<std::string, std::vector<uint8_t>>;

// Whether `path` may name a file inside a pack: relative, '/' between its
// parts, no part empty, "." or "..", no backslash, colon or control
// character, at most 255 bytes. Anything else could land outside the pack's
// folder when unpacked, or mean different files on different systems.
bool safe_pack_path(std::string_view path);

}  // namespace wordpal
