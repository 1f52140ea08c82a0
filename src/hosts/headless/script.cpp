/*
 * Turns script text into steps: tokenize splits the text into words with their line numbers,
 * dropping white space and '#' comments, and parse_script walks those words. A step word takes its
 * argument from the words after it (a shot or dump name, pause milliseconds, or typeahead keys up
 * to a lone ';'), and any other word is read as a key through keystroke_named. Keys come from the
 * BIOS keystroke table: a single printable character is found by searching the typing keys plain
 * and shifted, and other words go through the named keys, alt- and ctrl- letters, and f1 to f10.
 * Each check runs before its step is stored, so a bad script throws ScriptError naming the
 * offending line.
 */
#include "script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

#include "bios_keys.h"

namespace wordpal {

ScriptError::ScriptError(int line, const std::string& message)
    : std::runtime_error(
          (line > 0 ? "script line " + std::to_string(line) : std::string("script")) + ": " +
          message),
      line_(line) {}

namespace {

// The keys that type a character, by position on the US layout. What each
// types, plain and shifted, and with Alt or Ctrl, is the BIOS's own
// (pc/bios_keys), the same table the desktop and the page use.
constexpr pc::KeyId kTypingKeys[] = {
    pc::KeyId::A,         pc::KeyId::B,          pc::KeyId::C,           pc::KeyId::D,
    pc::KeyId::E,         pc::KeyId::F,          pc::KeyId::G,           pc::KeyId::H,
    pc::KeyId::I,         pc::KeyId::J,          pc::KeyId::K,           pc::KeyId::L,
    pc::KeyId::M,         pc::KeyId::N,          pc::KeyId::O,           pc::KeyId::P,
    pc::KeyId::Q,         pc::KeyId::R,          pc::KeyId::S,           pc::KeyId::T,
    pc::KeyId::U,         pc::KeyId::V,          pc::KeyId::W,           pc::KeyId::X,
    pc::KeyId::Y,         pc::KeyId::Z,          pc::KeyId::Digit1,      pc::KeyId::Digit2,
    pc::KeyId::Digit3,    pc::KeyId::Digit4,     pc::KeyId::Digit5,      pc::KeyId::Digit6,
    pc::KeyId::Digit7,    pc::KeyId::Digit8,     pc::KeyId::Digit9,      pc::KeyId::Digit0,
    pc::KeyId::Minus,     pc::KeyId::Equals,     pc::KeyId::LeftBracket, pc::KeyId::RightBracket,
    pc::KeyId::Semicolon, pc::KeyId::Apostrophe, pc::KeyId::Grave,       pc::KeyId::Backslash,
    pc::KeyId::Comma,     pc::KeyId::Period,     pc::KeyId::Slash,       pc::KeyId::Space,
};

// Keys named by a word, and the modifiers the name implies.
struct NamedKey {
  std::string_view name;
  pc::KeyId key;
  // Passed to bios_keystroke with the key; "hash" needs shift so that Digit3 types '#'.
  pc::KeyModifiers modifiers;
};
constexpr pc::KeyModifiers kShift{.shift = true};
// Matched against the lower-cased word, so "Enter" and "ENTER" name the same key; single-character
// words never reach this table.
constexpr NamedKey kNamedKeys[] = {
    {"space", pc::KeyId::Space, {}},
    {"enter", pc::KeyId::Enter, {}},
    {"esc", pc::KeyId::Escape, {}},
    {"tab", pc::KeyId::Tab, {}},
    {"backspace", pc::KeyId::Backspace, {}},
    {"up", pc::KeyId::Up, {}},
    {"down", pc::KeyId::Down, {}},
    {"left", pc::KeyId::Left, {}},
    {"right", pc::KeyId::Right, {}},
    {"hash", pc::KeyId::Digit3, kShift},      // '#' alone starts a comment
    {"semicolon", pc::KeyId::Semicolon, {}},  // ';' alone ends a typeahead list
};

// Guards letter_key's index arithmetic: if the table were reordered so that Z left index 25, the
// build fails instead of alt- and ctrl- names picking wrong keys.
static_assert(kTypingKeys[25] == pc::KeyId::Z);
// Precondition: lower_letter is 'a' to 'z', which both callers check; 'c' gives index 2, KeyId::C.
pc::KeyId letter_key(char lower_letter) {
  return kTypingKeys[lower_letter - 'a'];  // the letters lead kTypingKeys, A to Z
}

// The key that types `c`, unshifted or shifted, as its keystroke.
std::optional<pc::Keystroke> printable_key(char c) {
  const auto u = static_cast<unsigned char>(c);
  // Control bytes and bytes from 0x7F up are rejected before the search.
  if (u < 0x20 || u >= 0x7F) return std::nullopt;
  for (const pc::KeyId key : kTypingKeys) {
    // Plain before shifted, and the first keystroke whose character matches wins: 'a' is plain A,
    // 'A' is shifted A.
    for (const bool shift : {false, true}) {
      const auto typed = pc::bios_keystroke(key, {.shift = shift});
      if (typed && typed->ascii == u) return typed;
    }
  }
  return std::nullopt;
}

// Bytes pass through unsigned char so that bytes above 0x7F never reach tolower as negative
// values.
std::string lower(std::string_view word) {
  std::string out(word);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Names become file names, so only characters isalnum accepts, '-' and '_' pass; empty and
// over-long names fail.
bool valid_shot_name(std::string_view name) {
  return !name.empty() && name.size() <= kMaxShotNameLength &&
         std::all_of(name.begin(), name.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
         });
}

// A word of the script, viewed in its text (which outlives the parse): a
// megabyte of one-letter keys makes half a million of them.
struct Token {
  // Points into the caller's text, so it lives only as long as that text; parse_script copies
  // whatever it keeps.
  std::string_view text;
  int line;
};

// A '#' ends a word even with no space before it, so "a#x" gives the word "a" and the rest of the
// line is dropped.
std::vector<Token> tokenize(std::string_view text) {
  std::vector<Token> tokens;
  int line = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // Newlines are taken here, ahead of the general white-space case, so each one counts a line,
    // including the one a comment stops at without consuming.
    if (c == '\n') {
      ++line;
      ++i;
    } else if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else {
      std::size_t end = i;
      while (end < text.size() && text[end] != '#' &&
             !std::isspace(static_cast<unsigned char>(text[end]))) {
        ++end;
      }
      tokens.push_back({text.substr(i, end - i), line});
      i = end;
    }
  }
  return tokens;
}

// A word as it may be quoted in a message: unprintable bytes as \xHH.
std::string quoted(std::string_view word) {
  // Shows at most 40 bytes, writing each byte outside 0x20..0x7E as \xHH in lower-case hex, and
  // adds "..." when the word is cut; a tab shows as \x09.
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "'";
  for (char c : word.substr(0, 40)) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) {
      out += c;
    } else {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  if (word.size() > 40) out += "...";
  return out + "'";
}

}  // namespace

// Single characters are taken as they stand, so case matters ('A' is shifted A), while longer
// words are matched case-insensitively.
std::optional<pc::Keystroke> keystroke_named(std::string_view word) {
  if (word.size() == 1) {
    // ';' alone ends a typeahead list and '#' starts a comment: as keys they
    // are "semicolon" and "hash".
    if (word[0] == ';' || word[0] == '#') return std::nullopt;
    return printable_key(word[0]);
  }
  const std::string name = lower(word);
  for (const NamedKey& named : kNamedKeys) {
    if (name == named.name) return pc::bios_keystroke(named.key, named.modifiers);
  }
  // Exactly "alt-" and one letter: "Alt-S" lowers to "alt-s" and gives the Alt keystroke of S;
  // ctrl- below works the same way.
  if (name.size() == 5 && name.starts_with("alt-") && name[4] >= 'a' && name[4] <= 'z') {
    return pc::bios_keystroke(letter_key(name[4]), {.alt = true});
  }
  if (name.size() == 6 && name.starts_with("ctrl-") && name[5] >= 'a' && name[5] <= 'z') {
    return pc::bios_keystroke(letter_key(name[5]), {.ctrl = true});
  }
  // from_chars must read every digit after the 'f', n must be 1 to 10 and a leading zero is
  // refused, so "f1" and "f10" pass while "f0", "f01", "f11" and "f1x" fail.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
    int n = 0;
    const auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    if (ec == std::errc() && end == name.data() + name.size() && n >= 1 && n <= 10 &&
        name[1] != '0') {
      // F1 to F10 follow one another in KeyId.
      return pc::bios_keystroke(static_cast<pc::KeyId>(static_cast<int>(pc::KeyId::F1) + n - 1),
                                {});
    }
  }
  return std::nullopt;
}

Script parse_script(std::string_view text) {
  // Also what keeps the line count far from overflowing.
  if (text.size() > kMaxScriptBytes) {
    throw ScriptError(
        0, "longer than " + std::to_string(kMaxScriptBytes) + " bytes, the most a script may be");
  }
  const std::vector<Token> tokens = tokenize(text);
  Script script;
  // At most a step a word: room for all at once, so that a long script
  // never holds its steps twice while the vector grows.
  script.reserve(tokens.size());
  // Each shot or dump name with the line it was first used on, for the duplicate message; its size
  // is also the count of screens asked for so far.
  std::map<std::string, int> shot_lines;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    // Step words are matched lower-cased, but keys below are read from the original text, so a
    // lone 'A' stays shifted.
    const std::string word = lower(token.text);
    ScriptStep step;
    step.line = token.line;
    if (word == "shot" || word == "dump") {
      step.kind = word == "shot" ? ScriptStep::Kind::Shot : ScriptStep::Kind::Dump;
      // The name is simply the next word, even on a later line or when it is a step word;
      // advancing i keeps the loop from reading it again.
      if (i + 1 >= tokens.size()) throw ScriptError(token.line, word + " needs a NAME");
      const Token& name = tokens[++i];
      if (!valid_shot_name(name.text)) {
        throw ScriptError(name.line, word + " NAME " + quoted(name.text) +
                                         " may hold only letters, digits, '-' and '_', at most " +
                                         std::to_string(kMaxShotNameLength) + " of them");
      }
      // Checked before the name is added, so with kMaxScreens at 1000 the 1001st shot or dump
      // fails here.
      if (shot_lines.size() == kMaxScreens) {
        throw ScriptError(token.line, "more than " + std::to_string(kMaxScreens) +
                                          " shot and dump steps, the most a script may take");
      }
      // Compared lower-cased, so "Final" is refused too.
      if (lower(name.text) == "final") {
        throw ScriptError(name.line, "the NAME 'final' is kept for the screen at the end");
      }
      // Duplicates are compared as written, so "a" and "A" are different names.
      if (auto [it, fresh] = shot_lines.emplace(std::string(name.text), name.line); !fresh) {
        throw ScriptError(name.line, "the NAME " + quoted(name.text) + " was used on line " +
                                         std::to_string(it->second));
      }
      step.name = name.text;
    } else if (word == "pause") {
      step.kind = ScriptStep::Kind::Pause;
      if (i + 1 >= tokens.size()) throw ScriptError(token.line, "pause needs MS");
      const Token& ms = tokens[++i];
      int64_t value = 0;
      const auto [end, ec] =
          std::from_chars(ms.text.data(), ms.text.data() + ms.text.size(), value);
      // from_chars must consume the whole word and takes no '+', so "10ms" and "+5" fail, while
      // "-5" reads but fails the range check.
      if (ec != std::errc() || end != ms.text.data() + ms.text.size() || value < 0 ||
          value > kMaxPauseMs) {
        throw ScriptError(ms.line, "pause MS " + quoted(ms.text) +
                                       " is not a whole number of milliseconds from 0 to " +
                                       std::to_string(kMaxPauseMs));
      }
      step.pause_ms = value;
    } else if (word == "again") {
      step.kind = ScriptStep::Kind::HearAgain;
    } else if (word == "switch") {
      step.kind = ScriptStep::Kind::Switch;
    } else if (word == "typeahead") {
      step.kind = ScriptStep::Kind::Typeahead;
      bool closed = false;
      // A ';' joined to other text, as in "a;", does not end the list and fails as a key;
      // "typeahead ;" gives a step with no keys.
      while (++i < tokens.size()) {
        if (tokens[i].text == ";") {
          closed = true;
          break;
        }
        const auto key = keystroke_named(tokens[i].text);
        if (!key) {
          throw ScriptError(
              tokens[i].line,
              quoted(tokens[i].text) + " is not a key (typeahead takes keys up to a lone ';')");
        }
        step.keys.push_back(*key);
      }
      // Running out of words without a ';' is reported at the typeahead word's line.
      if (!closed) throw ScriptError(token.line, "typeahead has no ';' to end its keys");
    } else if (const auto key = keystroke_named(token.text)) {
      step.kind = ScriptStep::Kind::Key;
      step.keys.push_back(*key);
    } else if (token.text == ";") {
      throw ScriptError(token.line, "';' outside typeahead (the key is 'semicolon')");
    } else {
      throw ScriptError(token.line, "unknown step " + quoted(token.text));
    }
    script.push_back(std::move(step));
  }
  return script;
}

}  // namespace wordpal
