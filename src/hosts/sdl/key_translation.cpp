#include "key_translation.h"

#include <array>

namespace wordpal::sdl {
namespace {

// A BIOS keystroke word: scan code in the high byte, character in the low.
constexpr int kNone = -1;
constexpr int word(int scan, int ascii) { return scan << 8 | ascii; }
constexpr int ext(int scan) { return scan << 8; }  // extended: character 0

// What the PC/XT BIOS stores for a key in each shift state.
struct KeyRow {
  SDL_Scancode key;
  int normal, shift, ctrl, alt;
};

constexpr int ctrl_letter(char upper) { return upper - 'A' + 1; }

// Letters follow Caps Lock too, so they are made from their scan code alone.
struct LetterRow {
  SDL_Scancode key;
  char upper;
  int scan;
};

constexpr std::array<LetterRow, 26> kLetters{{
    {SDL_SCANCODE_A, 'A', 0x1E}, {SDL_SCANCODE_B, 'B', 0x30}, {SDL_SCANCODE_C, 'C', 0x2E},
    {SDL_SCANCODE_D, 'D', 0x20}, {SDL_SCANCODE_E, 'E', 0x12}, {SDL_SCANCODE_F, 'F', 0x21},
    {SDL_SCANCODE_G, 'G', 0x22}, {SDL_SCANCODE_H, 'H', 0x23}, {SDL_SCANCODE_I, 'I', 0x17},
    {SDL_SCANCODE_J, 'J', 0x24}, {SDL_SCANCODE_K, 'K', 0x25}, {SDL_SCANCODE_L, 'L', 0x26},
    {SDL_SCANCODE_M, 'M', 0x32}, {SDL_SCANCODE_N, 'N', 0x31}, {SDL_SCANCODE_O, 'O', 0x18},
    {SDL_SCANCODE_P, 'P', 0x19}, {SDL_SCANCODE_Q, 'Q', 0x10}, {SDL_SCANCODE_R, 'R', 0x13},
    {SDL_SCANCODE_S, 'S', 0x1F}, {SDL_SCANCODE_T, 'T', 0x14}, {SDL_SCANCODE_U, 'U', 0x16},
    {SDL_SCANCODE_V, 'V', 0x2F}, {SDL_SCANCODE_W, 'W', 0x11}, {SDL_SCANCODE_X, 'X', 0x2D},
    {SDL_SCANCODE_Y, 'Y', 0x15}, {SDL_SCANCODE_Z, 'Z', 0x2C},
}};

// Every other key of the 83-key keyboard, US legends.
constexpr std::array<KeyRow, 46> kKeys{{
    {SDL_SCANCODE_ESCAPE, word(0x01, 0x1B), word(0x01, 0x1B), word(0x01, 0x1B), kNone},
    {SDL_SCANCODE_1, word(0x02, '1'), word(0x02, '!'), kNone, ext(0x78)},
    {SDL_SCANCODE_2, word(0x03, '2'), word(0x03, '@'), ext(0x03), ext(0x79)},
    {SDL_SCANCODE_3, word(0x04, '3'), word(0x04, '#'), kNone, ext(0x7A)},
    {SDL_SCANCODE_4, word(0x05, '4'), word(0x05, '$'), kNone, ext(0x7B)},
    {SDL_SCANCODE_5, word(0x06, '5'), word(0x06, '%'), kNone, ext(0x7C)},
    {SDL_SCANCODE_6, word(0x07, '6'), word(0x07, '^'), word(0x07, 0x1E), ext(0x7D)},
    {SDL_SCANCODE_7, word(0x08, '7'), word(0x08, '&'), kNone, ext(0x7E)},
    {SDL_SCANCODE_8, word(0x09, '8'), word(0x09, '*'), kNone, ext(0x7F)},
    {SDL_SCANCODE_9, word(0x0A, '9'), word(0x0A, '('), kNone, ext(0x80)},
    {SDL_SCANCODE_0, word(0x0B, '0'), word(0x0B, ')'), kNone, ext(0x81)},
    {SDL_SCANCODE_MINUS, word(0x0C, '-'), word(0x0C, '_'), word(0x0C, 0x1F), ext(0x82)},
    {SDL_SCANCODE_EQUALS, word(0x0D, '='), word(0x0D, '+'), kNone, ext(0x83)},
    {SDL_SCANCODE_BACKSPACE, word(0x0E, 0x08), word(0x0E, 0x08), word(0x0E, 0x7F), kNone},
    {SDL_SCANCODE_TAB, word(0x0F, 0x09), ext(0x0F), kNone, kNone},
    {SDL_SCANCODE_LEFTBRACKET, word(0x1A, '['), word(0x1A, '{'), word(0x1A, 0x1B), kNone},
    {SDL_SCANCODE_RIGHTBRACKET, word(0x1B, ']'), word(0x1B, '}'), word(0x1B, 0x1D), kNone},
    {SDL_SCANCODE_RETURN, word(0x1C, 0x0D), word(0x1C, 0x0D), word(0x1C, 0x0A), kNone},
    {SDL_SCANCODE_KP_ENTER, word(0x1C, 0x0D), word(0x1C, 0x0D), word(0x1C, 0x0A), kNone},
    {SDL_SCANCODE_SEMICOLON, word(0x27, ';'), word(0x27, ':'), kNone, kNone},
    {SDL_SCANCODE_APOSTROPHE, word(0x28, '\''), word(0x28, '"'), kNone, kNone},
    {SDL_SCANCODE_GRAVE, word(0x29, '`'), word(0x29, '~'), kNone, kNone},
    {SDL_SCANCODE_BACKSLASH, word(0x2B, '\\'), word(0x2B, '|'), word(0x2B, 0x1C), kNone},
    {SDL_SCANCODE_NONUSHASH, word(0x2B, '\\'), word(0x2B, '|'), word(0x2B, 0x1C), kNone},
    {SDL_SCANCODE_COMMA, word(0x33, ','), word(0x33, '<'), kNone, kNone},
    {SDL_SCANCODE_PERIOD, word(0x34, '.'), word(0x34, '>'), kNone, kNone},
    {SDL_SCANCODE_SLASH, word(0x35, '/'), word(0x35, '?'), kNone, kNone},
    {SDL_SCANCODE_KP_DIVIDE, word(0x35, '/'), word(0x35, '/'), kNone, kNone},
    // The 83-key keyboard's "* PrtSc" key: shifted it is Print Screen, which
    // the program keeps switched off, so it stores nothing.
    {SDL_SCANCODE_KP_MULTIPLY, word(0x37, '*'), kNone, kNone, kNone},
    {SDL_SCANCODE_SPACE, word(0x39, ' '), word(0x39, ' '), word(0x39, ' '), word(0x39, ' ')},
    {SDL_SCANCODE_KP_MINUS, word(0x4A, '-'), word(0x4A, '-'), kNone, kNone},
    {SDL_SCANCODE_KP_PLUS, word(0x4E, '+'), word(0x4E, '+'), kNone, kNone},
    // The cursor and editing keys of today's keyboards are the keypad's keys
    // on the PC's; Num Lock does not change them.
    {SDL_SCANCODE_HOME, ext(0x47), ext(0x47), ext(0x77), kNone},
    {SDL_SCANCODE_UP, ext(0x48), ext(0x48), kNone, kNone},
    {SDL_SCANCODE_PAGEUP, ext(0x49), ext(0x49), ext(0x84), kNone},
    {SDL_SCANCODE_LEFT, ext(0x4B), ext(0x4B), ext(0x73), kNone},
    {SDL_SCANCODE_RIGHT, ext(0x4D), ext(0x4D), ext(0x74), kNone},
    {SDL_SCANCODE_END, ext(0x4F), ext(0x4F), ext(0x75), kNone},
    {SDL_SCANCODE_DOWN, ext(0x50), ext(0x50), kNone, kNone},
    {SDL_SCANCODE_PAGEDOWN, ext(0x51), ext(0x51), ext(0x76), kNone},
    {SDL_SCANCODE_INSERT, ext(0x52), ext(0x52), kNone, kNone},
    {SDL_SCANCODE_DELETE, ext(0x53), ext(0x53), kNone, kNone},
    {SDL_SCANCODE_F11, kNone, kNone, kNone, kNone},  // not on the PC keyboard
    {SDL_SCANCODE_F12, kNone, kNone, kNone, kNone},
    {SDL_SCANCODE_PRINTSCREEN, kNone, kNone, kNone, kNone},
    {SDL_SCANCODE_NONUSBACKSLASH, kNone, kNone, kNone, kNone},
}};

// The keypad's own keys: a digit (or '.') with Num Lock on or Shift held,
// else the cursor key printed on it; 5 has no cursor meaning.
struct KeypadRow {
  SDL_Scancode key;
  int scan;
  char digit;
  int ctrl;
};

constexpr std::array<KeypadRow, 11> kKeypad{{
    {SDL_SCANCODE_KP_7, 0x47, '7', ext(0x77)}, {SDL_SCANCODE_KP_8, 0x48, '8', kNone},
    {SDL_SCANCODE_KP_9, 0x49, '9', ext(0x84)}, {SDL_SCANCODE_KP_4, 0x4B, '4', ext(0x73)},
    {SDL_SCANCODE_KP_5, 0x4C, '5', kNone},     {SDL_SCANCODE_KP_6, 0x4D, '6', ext(0x74)},
    {SDL_SCANCODE_KP_1, 0x4F, '1', ext(0x75)}, {SDL_SCANCODE_KP_2, 0x50, '2', kNone},
    {SDL_SCANCODE_KP_3, 0x51, '3', ext(0x76)}, {SDL_SCANCODE_KP_0, 0x52, '0', kNone},
    {SDL_SCANCODE_KP_PERIOD, 0x53, '.', kNone},
}};

std::optional<pc::Keystroke> from_word(int w) {
  if (w == kNone) return std::nullopt;
  return pc::Keystroke{static_cast<uint8_t>(w & 0xFF), static_cast<uint8_t>(w >> 8)};
}

}  // namespace

std::optional<pc::Keystroke> pc_keystroke(SDL_Scancode key, Uint16 modifiers) {
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool alt = (modifiers & (KMOD_ALT | KMOD_MODE)) != 0;
  if (ctrl && alt) return std::nullopt;

  if (key >= SDL_SCANCODE_F1 && key <= SDL_SCANCODE_F10) {
    const int n = key - SDL_SCANCODE_F1;
    if (alt) return from_word(ext(0x68 + n));
    if (ctrl) return from_word(ext(0x5E + n));
    if (shift) return from_word(ext(0x54 + n));
    return from_word(ext(0x3B + n));
  }
  for (const LetterRow& row : kLetters) {
    if (row.key != key) continue;
    if (alt) return from_word(ext(row.scan));
    if (ctrl) return from_word(word(row.scan, ctrl_letter(row.upper)));
    const bool caps = (modifiers & KMOD_CAPS) != 0;
    const char c = (shift != caps) ? row.upper : static_cast<char>(row.upper - 'A' + 'a');
    return from_word(word(row.scan, c));
  }
  for (const KeypadRow& row : kKeypad) {
    if (row.key != key) continue;
    if (alt) return std::nullopt;
    if (ctrl) return from_word(row.ctrl);
    const bool num = (modifiers & KMOD_NUM) != 0;
    if (shift != num) return from_word(word(row.scan, row.digit));
    return row.digit == '5' ? std::nullopt : from_word(ext(row.scan));
  }
  for (const KeyRow& row : kKeys) {
    if (row.key != key) continue;
    if (alt) return from_word(row.alt);
    if (ctrl) return from_word(row.ctrl);
    if (shift) return from_word(row.shift);
    return from_word(row.normal);
  }
  return std::nullopt;
}

}  // namespace wordpal::sdl
