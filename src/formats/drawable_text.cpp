#include "drawable_text.h"

#include "text_encoding.h"

#include <cstdint>
#include <cstdio>

namespace wordpal {
namespace {

// Decodes one character at `at`; advances `at` past it. Nothing for a byte
// sequence UTF-8 does not allow.
std::optional<char32_t> next_character(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(at);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  std::size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() - at < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const uint8_t next = byte(at + i);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (next & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return std::nullopt;
  at += length;
  return value;
}

}  // namespace

bool font_draws(char32_t c) { return drawable(c); }

std::optional<std::vector<char32_t>> utf8_characters(std::string_view text) {
  std::vector<char32_t> characters;
  for (std::size_t at = 0; at < text.size();) {
    const auto c = next_character(text, at);
    if (!c) return std::nullopt;
    characters.push_back(*c);
  }
  return characters;
}

std::optional<std::size_t> utf8_error_at(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    if (!next_character(text, at)) return start;
  }
  return std::nullopt;
}

}  // namespace wordpal
