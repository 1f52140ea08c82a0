/*
 * Maps between UTF-8 text and the screen's one-byte code. Printable ASCII and the drawn Latin-1
 * characters keep their code point as their byte, and a short table gives the Windows-1252 bytes
 * for the few others. take_utf8_character is the strict decoder that encode_for_screen walks the
 * text with. screen_byte and character_of look up the same two sets in opposite directions, so a
 * drawn character and its byte map onto each other.
 */
#include "text_encoding.h"

#include <cstdio>
#include <string_view>

namespace wordpal {
namespace {

// The Windows-1252 extras the font draws, by screen byte.
struct Extra {
  uint8_t byte;
  char32_t character;
};
constexpr Extra kExtras[] = {
    {0x84, U'\u201E'},  // „
    {0x85, U'\u2026'},  // …
    {0x8C, U'\u0152'},  // Œ
    {0x91, U'\u2018'},  // ‘
    {0x92, U'\u2019'},  // ’
    {0x93, U'\u201C'},  // “
    {0x94, U'\u201D'},  // ”
    {0x96, U'\u2013'},  // –
    {0x97, U'\u2014'},  // —
    {0x9C, U'\u0153'},  // œ
    {0x9F, U'\u0178'},  // Ÿ
};

// The Latin-1 characters the font draws: the no-break space French puts
// before ! ? : ; and inside « », the vowels with the accents of Spanish,
// French, Portuguese, Italian and German, and their other letters and marks.
// The rest (currency, ©, ×, Å, Ø, Ý, Þ, ...) no language we ship writes; a
// pack that needs one is refused with the character named, and the font can
// grow.
constexpr std::u32string_view kLatin1Drawn =
    U"\u00A0¡ª«°·º»¿"
    U"ÀÁÂÃÄÆÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜß"
    U"àáâãäæçèéêëìíîïñòóôõöùúûüÿ";

bool latin1_drawn(char32_t c) { return kLatin1Drawn.find(c) != std::u32string_view::npos; }

}  // namespace

std::optional<char32_t> take_utf8_character(std::string_view& in) {
  if (in.empty()) return std::nullopt;
  const auto b0 = static_cast<uint8_t>(in[0]);
  int length = 0;
  char32_t c = 0;
  // Lead bytes 0xC0 and 0xC1 could only start overlong two-byte forms, and 0xF5 and up only values
  // past U+10FFFF, so they fail here, as do lone continuation bytes 0x80..0xBF.
  if (b0 < 0x80) {
    length = 1;
    c = b0;
  } else if (b0 >= 0xC2 && b0 < 0xE0) {
    length = 2;
    c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 < 0xF0) {
    length = 3;
    c = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 < 0xF5) {
    length = 4;
    c = b0 & 0x07;
  } else {
    return std::nullopt;
  }
  if (in.size() < static_cast<size_t>(length)) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    const auto b = static_cast<uint8_t>(in[i]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    // Each continuation byte adds six bits: 0xC3 0xA9 gives 0x03<<6 | 0x29 = 0xE9.
    c = c << 6 | (b & 0x3F);
  }
  // Refuses overlong three- and four-byte forms and surrogate values; in is shortened only after
  // every check passes, so a refusal leaves it untouched.
  if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
      (c >= 0xD800 && c <= 0xDFFF))
    return std::nullopt;
  in.remove_prefix(length);
  return c;
}

namespace {

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::optional<uint8_t> screen_byte(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<uint8_t>(c);
  if (c >= 0xA0 && c <= 0xFF && latin1_drawn(c)) return static_cast<uint8_t>(c);
  for (const Extra& e : kExtras)
    if (e.character == c) return e.byte;
  return std::nullopt;
}

bool drawable(char32_t c) { return screen_byte(c).has_value(); }

std::optional<char32_t> character_of(uint8_t byte) {
  if (byte >= 0x20 && byte < 0x7F) return byte;
  if (byte >= 0xA0 && latin1_drawn(byte)) return byte;
  for (const Extra& e : kExtras)
    if (e.byte == byte) return e.character;
  return std::nullopt;
}

std::optional<std::string> encode_for_screen(std::string_view utf8, EncodeRefusal* refusal) {
  std::string out;
  out.reserve(utf8.size());
  int column = 0;
  while (!utf8.empty()) {
    // Counts characters, not bytes, from 1, and is raised before decoding, so a refusal names the
    // place of the character that failed.
    ++column;
    const std::optional<char32_t> c = take_utf8_character(utf8);
    const std::optional<uint8_t> byte = c ? screen_byte(*c) : std::nullopt;
    if (!byte) {
      // A malformed sequence has no character to name, so it reports U+FFFD.
      if (refusal) *refusal = {c.value_or(U'\uFFFD'), column};
      return std::nullopt;
    }
    out += static_cast<char>(*byte);
  }
  return out;
}

std::string decode_from_screen(std::string_view bytes) {
  std::string out;
  for (char b : bytes) append_utf8(out, character_of(static_cast<uint8_t>(b)).value_or(U'\uFFFD'));
  return out;
}

std::string describe_character(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  std::string out;
  // Only printing characters are shown in quotes; controls, DEL, the 0x80..0x9F range and U+FFFD
  // get just their code, padded to four hex digits, e.g. (U+0009).
  if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != 0xFFFD) {
    out += '"';
    append_utf8(out, c);
    out += "\" ";
  }
  return out + "(" + code + ")";
}

}  // namespace wordpal
