/*
 * Wraps text_encoding.h's character rules; both UTF-8 functions step through the text one
 * character at a time with take_utf8_character, which shortens the view as it goes.
 */
#include "drawable_text.h"

#include "text_encoding.h"

namespace wordpal {

bool font_draws(char32_t c) { return drawable(c); }

std::optional<std::vector<char32_t>> utf8_characters(std::string_view text) {
  std::vector<char32_t> characters;
  while (!text.empty()) {
    const auto c = take_utf8_character(text);
    if (!c) return std::nullopt;
    characters.push_back(*c);
  }
  return characters;
}

std::optional<std::size_t> utf8_error_at(std::string_view text) {
  const std::size_t size = text.size();
  while (!text.empty()) {
    // The bytes consumed so far, the full size minus what remains, are the offset of the character
    // that failed.
    if (!take_utf8_character(text)) return size - text.size();
  }
  return std::nullopt;
}

}  // namespace wordpal
