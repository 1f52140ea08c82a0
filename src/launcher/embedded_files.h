#pragma once
// The picture disk built into the program, so that a lone copy of it still
// has all its pictures. Generated at build time from the built data files.

#include <cstddef>
#include <cstdint>
#include <span>

namespace wordpal {

struct EmbeddedFile {
  const char* name;  // the DOS name, e.g. "FLASHLIG", "ARROW.PIC"
  const uint8_t* data;
  std::size_t size;
};

std::span<const EmbeddedFile> embedded_files();

}  // namespace wordpal
