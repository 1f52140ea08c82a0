/*
 * Turns a host-neutral key and its modifier state into the keystroke word the PC BIOS would
 * buffer. Letters are built from their scan code so that Caps Lock can flip their case. The
 * keypad's keys swing between a digit and a cursor key with Num Lock and Shift. Every other key
 * has a ready word for each shift state. bios_keystroke works out the function keys by arithmetic,
 * then searches these three tables in turn, with Alt outranking Ctrl and Ctrl outranking Shift.
 */
#include "bios_keys.h"

#include <array>

namespace wordpal::pc {
namespace {

// A BIOS keystroke word: scan code in the high byte, character in the low.
constexpr int kNone = -1;
// The two arguments are expected to fit a byte each, e.g. word(0x1E, 'a') gives 0x1E61.
constexpr int word(int scan, int ascii) { return scan << 8 | ascii; }
constexpr int ext(int scan) { return scan << 8; }  // extended: character 0

// What the PC/XT BIOS stores for a key in each shift state.
struct KeyRow {
  KeyId key;
  // Each is a whole word or kNone. bios_keystroke reads alt, then ctrl, then shift, then normal,
  // so only the strongest modifier held counts.
  int normal, shift, ctrl, alt;
};

// The control code of a capital letter: 'A' gives 1, 'C' gives 3, 'Z' gives 26.
constexpr int ctrl_letter(char upper) { return upper - 'A' + 1; }

// Letters follow Caps Lock too, so they are made from their scan code alone.
struct LetterRow {
  KeyId key;
  char upper;
  int scan;
};

// The scan code is the same for both cases; only the character changes.
constexpr std::array<LetterRow, 26> kLetters{{
    {KeyId::A, 'A', 0x1E}, {KeyId::B, 'B', 0x30}, {KeyId::C, 'C', 0x2E}, {KeyId::D, 'D', 0x20},
    {KeyId::E, 'E', 0x12}, {KeyId::F, 'F', 0x21}, {KeyId::G, 'G', 0x22}, {KeyId::H, 'H', 0x23},
    {KeyId::I, 'I', 0x17}, {KeyId::J, 'J', 0x24}, {KeyId::K, 'K', 0x25}, {KeyId::L, 'L', 0x26},
    {KeyId::M, 'M', 0x32}, {KeyId::N, 'N', 0x31}, {KeyId::O, 'O', 0x18}, {KeyId::P, 'P', 0x19},
    {KeyId::Q, 'Q', 0x10}, {KeyId::R, 'R', 0x13}, {KeyId::S, 'S', 0x1F}, {KeyId::T, 'T', 0x14},
    {KeyId::U, 'U', 0x16}, {KeyId::V, 'V', 0x2F}, {KeyId::W, 'W', 0x11}, {KeyId::X, 'X', 0x2D},
    {KeyId::Y, 'Y', 0x15}, {KeyId::Z, 'Z', 0x2C},
}};

// Every other key of the 83-key keyboard, US legends.
constexpr std::array<KeyRow, 46> kKeys{{
    {KeyId::Escape, word(0x01, 0x1B), word(0x01, 0x1B), word(0x01, 0x1B), kNone},
    {KeyId::Digit1, word(0x02, '1'), word(0x02, '!'), kNone, ext(0x78)},
    {KeyId::Digit2, word(0x03, '2'), word(0x03, '@'), ext(0x03), ext(0x79)},
    {KeyId::Digit3, word(0x04, '3'), word(0x04, '#'), kNone, ext(0x7A)},
    {KeyId::Digit4, word(0x05, '4'), word(0x05, '$'), kNone, ext(0x7B)},
    {KeyId::Digit5, word(0x06, '5'), word(0x06, '%'), kNone, ext(0x7C)},
    {KeyId::Digit6, word(0x07, '6'), word(0x07, '^'), word(0x07, 0x1E), ext(0x7D)},
    {KeyId::Digit7, word(0x08, '7'), word(0x08, '&'), kNone, ext(0x7E)},
    {KeyId::Digit8, word(0x09, '8'), word(0x09, '*'), kNone, ext(0x7F)},
    {KeyId::Digit9, word(0x0A, '9'), word(0x0A, '('), kNone, ext(0x80)},
    {KeyId::Digit0, word(0x0B, '0'), word(0x0B, ')'), kNone, ext(0x81)},
    {KeyId::Minus, word(0x0C, '-'), word(0x0C, '_'), word(0x0C, 0x1F), ext(0x82)},
    {KeyId::Equals, word(0x0D, '='), word(0x0D, '+'), kNone, ext(0x83)},
    {KeyId::Backspace, word(0x0E, 0x08), word(0x0E, 0x08), word(0x0E, 0x7F), kNone},
    {KeyId::Tab, word(0x0F, 0x09), ext(0x0F), kNone, kNone},
    {KeyId::LeftBracket, word(0x1A, '['), word(0x1A, '{'), word(0x1A, 0x1B), kNone},
    {KeyId::RightBracket, word(0x1B, ']'), word(0x1B, '}'), word(0x1B, 0x1D), kNone},
    {KeyId::Enter, word(0x1C, 0x0D), word(0x1C, 0x0D), word(0x1C, 0x0A), kNone},
    {KeyId::KeypadEnter, word(0x1C, 0x0D), word(0x1C, 0x0D), word(0x1C, 0x0A), kNone},
    {KeyId::Semicolon, word(0x27, ';'), word(0x27, ':'), kNone, kNone},
    {KeyId::Apostrophe, word(0x28, '\''), word(0x28, '"'), kNone, kNone},
    {KeyId::Grave, word(0x29, '`'), word(0x29, '~'), kNone, kNone},
    {KeyId::Backslash, word(0x2B, '\\'), word(0x2B, '|'), word(0x2B, 0x1C), kNone},
    {KeyId::NonUsHash, word(0x2B, '\\'), word(0x2B, '|'), word(0x2B, 0x1C), kNone},
    {KeyId::Comma, word(0x33, ','), word(0x33, '<'), kNone, kNone},
    {KeyId::Period, word(0x34, '.'), word(0x34, '>'), kNone, kNone},
    {KeyId::Slash, word(0x35, '/'), word(0x35, '?'), kNone, kNone},
    {KeyId::KeypadDivide, word(0x35, '/'), word(0x35, '/'), kNone, kNone},
    // The 83-key keyboard's "* PrtSc" key: shifted it is Print Screen, which
    // the program keeps switched off, so it stores nothing.
    {KeyId::KeypadMultiply, word(0x37, '*'), kNone, kNone, kNone},
    {KeyId::Space, word(0x39, ' '), word(0x39, ' '), word(0x39, ' '), word(0x39, ' ')},
    {KeyId::KeypadMinus, word(0x4A, '-'), word(0x4A, '-'), kNone, kNone},
    {KeyId::KeypadPlus, word(0x4E, '+'), word(0x4E, '+'), kNone, kNone},
    // The cursor and editing keys of today's keyboards are the keypad's keys
    // on the PC's; Num Lock does not change them.
    {KeyId::Home, ext(0x47), ext(0x47), ext(0x77), kNone},
    {KeyId::Up, ext(0x48), ext(0x48), kNone, kNone},
    {KeyId::PageUp, ext(0x49), ext(0x49), ext(0x84), kNone},
    {KeyId::Left, ext(0x4B), ext(0x4B), ext(0x73), kNone},
    {KeyId::Right, ext(0x4D), ext(0x4D), ext(0x74), kNone},
    {KeyId::End, ext(0x4F), ext(0x4F), ext(0x75), kNone},
    {KeyId::Down, ext(0x50), ext(0x50), kNone, kNone},
    {KeyId::PageDown, ext(0x51), ext(0x51), ext(0x76), kNone},
    {KeyId::Insert, ext(0x52), ext(0x52), kNone, kNone},
    {KeyId::Delete, ext(0x53), ext(0x53), kNone, kNone},
    {KeyId::F11, kNone, kNone, kNone, kNone},  // not on the PC keyboard
    {KeyId::F12, kNone, kNone, kNone, kNone},
    {KeyId::PrintScreen, kNone, kNone, kNone, kNone},
    {KeyId::NonUsBackslash, kNone, kNone, kNone, kNone},
}};

// The keypad's own keys: a digit (or '.') with Num Lock on or Shift held,
// else the cursor key printed on it; 5 has no cursor meaning.
struct KeypadRow {
  KeyId key;
  int scan;
  char digit;
  // The word Ctrl gives, whatever Num Lock says, or kNone.
  int ctrl;
};

// Scan codes match the cursor rows of kKeys (Keypad7 and Home are both 0x47), so outside digit
// mode a keypad key gives that cursor key's word.
constexpr std::array<KeypadRow, 11> kKeypad{{
    {KeyId::Keypad7, 0x47, '7', ext(0x77)},
    {KeyId::Keypad8, 0x48, '8', kNone},
    {KeyId::Keypad9, 0x49, '9', ext(0x84)},
    {KeyId::Keypad4, 0x4B, '4', ext(0x73)},
    {KeyId::Keypad5, 0x4C, '5', kNone},
    {KeyId::Keypad6, 0x4D, '6', ext(0x74)},
    {KeyId::Keypad1, 0x4F, '1', ext(0x75)},
    {KeyId::Keypad2, 0x50, '2', kNone},
    {KeyId::Keypad3, 0x51, '3', ext(0x76)},
    {KeyId::Keypad0, 0x52, '0', kNone},
    {KeyId::KeypadPeriod, 0x53, '.', kNone},
}};

// kNone gives nothing. Any other word splits into its low byte, the character, and its high byte,
// the scan code, in that order. For example, 0x2E03 gives character 3 and scan code 0x2E.
std::optional<Keystroke> from_word(int w) {
  if (w == kNone) return std::nullopt;
  return Keystroke{static_cast<uint8_t>(w & 0xFF), static_cast<uint8_t>(w >> 8)};
}

}  // namespace

std::optional<Keystroke> bios_keystroke(KeyId key, KeyModifiers modifiers) {
  const bool shift = modifiers.shift, ctrl = modifiers.ctrl, alt = modifiers.alt;
  // Checked before the key is looked at, so Ctrl with Alt stores nothing for every key.
  if (ctrl && alt) return std::nullopt;

  // Depends on F1 through F10 being adjacent in KeyId. F11 and F12 fall through to kKeys, where
  // they store nothing. Shift-F3 gives n = 2 and ext(0x56), 0x5600.
  if (key >= KeyId::F1 && key <= KeyId::F10) {
    const int n = static_cast<int>(key) - static_cast<int>(KeyId::F1);
    if (alt) return from_word(ext(0x68 + n));
    if (ctrl) return from_word(ext(0x5E + n));
    if (shift) return from_word(ext(0x54 + n));
    return from_word(ext(0x3B + n));
  }
  for (const LetterRow& row : kLetters) {
    if (row.key != key) continue;
    if (alt) return from_word(ext(row.scan));
    if (ctrl) return from_word(word(row.scan, ctrl_letter(row.upper)));
    const bool caps = modifiers.caps_lock;
    // Shift and Caps Lock cancel out: either alone gives the capital, both or neither the small
    // letter. So Shift with Caps Lock on gives 0x1E61 for A.
    const char c = (shift != caps) ? row.upper : static_cast<char>(row.upper - 'A' + 'a');
    return from_word(word(row.scan, c));
  }
  for (const KeypadRow& row : kKeypad) {
    if (row.key != key) continue;
    // A KeypadRow has no Alt word, so Alt with any keypad key stores nothing.
    if (alt) return std::nullopt;
    if (ctrl) return from_word(row.ctrl);
    const bool num = modifiers.num_lock;
    // Digit mode needs exactly one of Shift and Num Lock. Keypad7 with Num Lock gives 0x4737;
    // adding Shift gives ext(0x47), as Home does.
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
  // Reached only for a KeyId value that no table lists.
  return std::nullopt;
}

}  // namespace wordpal::pc
