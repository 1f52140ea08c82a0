#include "script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <map>

namespace wordpal {

ScriptError::ScriptError(int line, const std::string& message)
    : std::runtime_error((line > 0 ? "script line " + std::to_string(line) : std::string("script")) +
                         ": " + message),
      line_(line) {}

namespace {

// Scan codes of the US PC keyboard's letter keys, 'a' to 'z'.
constexpr std::array<uint8_t, 26> kLetterScan = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// The key of a printable character other than a letter, unshifted and
// shifted, on the US layout.
struct PunctuationKey {
  char plain, shifted;
  uint8_t scan;
};
constexpr std::array<PunctuationKey, 21> kOtherKeys = {{
    {'1', '!', 0x02}, {'2', '@', 0x03}, {'3', '#', 0x04}, {'4', '$', 0x05},
    {'5', '%', 0x06}, {'6', '^', 0x07}, {'7', '&', 0x08}, {'8', '*', 0x09},
    {'9', '(', 0x0A}, {'0', ')', 0x0B}, {'-', '_', 0x0C}, {'=', '+', 0x0D},
    {'[', '{', 0x1A}, {']', '}', 0x1B}, {';', ':', 0x27}, {'\'', '"', 0x28},
    {'`', '~', 0x29}, {'\\', '|', 0x2B}, {',', '<', 0x33}, {'.', '>', 0x34},
    {'/', '?', 0x35},
}};

std::optional<pc::Keystroke> printable_key(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return pc::Keystroke{u, kLetterScan[u - 'a']};
  if (u >= 'A' && u <= 'Z') return pc::Keystroke{u, kLetterScan[u - 'A']};
  if (c == ' ') return pc::Keystroke{0x20, 0x39};
  for (const auto& k : kOtherKeys) {
    if (c == k.plain || c == k.shifted) return pc::Keystroke{u, k.scan};
  }
  return std::nullopt;
}

std::string lower(std::string_view word) {
  std::string out(word);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool valid_shot_name(std::string_view name) {
  return !name.empty() && name.size() <= kMaxShotNameLength && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
  });
}

struct Token {
  std::string text;
  int line;
};

std::vector<Token> tokenize(std::string_view text) {
  std::vector<Token> tokens;
  int line = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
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
      tokens.push_back({std::string(text.substr(i, end - i)), line});
      i = end;
    }
  }
  return tokens;
}

// A word as it may be quoted in a message: unprintable bytes as \xHH.
std::string quoted(std::string_view word) {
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

std::optional<pc::Keystroke> keystroke_named(std::string_view word) {
  if (word.size() == 1) {
    // ';' alone ends a typeahead list and '#' starts a comment: as keys they
    // are "semicolon" and "hash".
    if (word[0] == ';' || word[0] == '#') return std::nullopt;
    return printable_key(word[0]);
  }
  const std::string name = lower(word);
  static const std::map<std::string, pc::Keystroke, std::less<>> kNamed = {
      {"space", {0x20, 0x39}},     {"enter", {0x0D, 0x1C}}, {"esc", {0x1B, 0x01}},
      {"tab", {0x09, 0x0F}},       {"backspace", {0x08, 0x0E}},
      {"up", {0x00, 0x48}},        {"down", {0x00, 0x50}},  {"left", {0x00, 0x4B}},
      {"right", {0x00, 0x4D}},     {"hash", {'#', 0x04}},   {"semicolon", {';', 0x27}},
  };
  if (auto it = kNamed.find(name); it != kNamed.end()) return it->second;
  if (name.size() == 5 && name.starts_with("alt-") && name[4] >= 'a' && name[4] <= 'z') {
    return pc::Keystroke{0x00, kLetterScan[name[4] - 'a']};
  }
  if (name.size() == 6 && name.starts_with("ctrl-") && name[5] >= 'a' && name[5] <= 'z') {
    return pc::Keystroke{static_cast<uint8_t>(name[5] - 'a' + 1), kLetterScan[name[5] - 'a']};
  }
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
    int n = 0;
    const auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    if (ec == std::errc() && end == name.data() + name.size() && n >= 1 && n <= 10 &&
        name[1] != '0') {
      return pc::Keystroke{0x00, static_cast<uint8_t>(0x3A + n)};  // F1 is 3Bh
    }
  }
  return std::nullopt;
}

Script parse_script(std::string_view text) {
  // Also what keeps the line count far from overflowing.
  if (text.size() > kMaxScriptBytes) {
    throw ScriptError(0, "longer than " + std::to_string(kMaxScriptBytes) + " bytes, the most a script may be");
  }
  const std::vector<Token> tokens = tokenize(text);
  Script script;
  std::map<std::string, int> shot_lines;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    const std::string word = lower(token.text);
    ScriptStep step;
    step.line = token.line;
    if (word == "shot" || word == "dump") {
      step.kind = word == "shot" ? ScriptStep::Kind::Shot : ScriptStep::Kind::Dump;
      if (i + 1 >= tokens.size()) throw ScriptError(token.line, word + " needs a NAME");
      const Token& name = tokens[++i];
      if (!valid_shot_name(name.text)) {
        throw ScriptError(name.line, word + " NAME " + quoted(name.text) +
                                         " may hold only letters, digits, '-' and '_', at most " +
                                         std::to_string(kMaxShotNameLength) + " of them");
      }
      if (lower(name.text) == "final") {
        throw ScriptError(name.line, "the NAME 'final' is kept for the screen at the end");
      }
      if (auto [it, fresh] = shot_lines.emplace(name.text, name.line); !fresh) {
        throw ScriptError(name.line, "the NAME " + quoted(name.text) + " was used on line " +
                                         std::to_string(it->second));
      }
      step.name = name.text;
    } else if (word == "pause") {
      step.kind = ScriptStep::Kind::Pause;
      if (i + 1 >= tokens.size()) throw ScriptError(token.line, "pause needs MS");
      const Token& ms = tokens[++i];
      int64_t value = 0;
      const auto [end, ec] = std::from_chars(ms.text.data(), ms.text.data() + ms.text.size(), value);
      if (ec != std::errc() || end != ms.text.data() + ms.text.size() || value < 0 ||
          value > kMaxPauseMs) {
        throw ScriptError(ms.line, "pause MS " + quoted(ms.text) +
                                       " is not a whole number of milliseconds from 0 to " +
                                       std::to_string(kMaxPauseMs));
      }
      step.pause_ms = value;
    } else if (word == "typeahead") {
      step.kind = ScriptStep::Kind::Typeahead;
      bool closed = false;
      while (++i < tokens.size()) {
        if (tokens[i].text == ";") {
          closed = true;
          break;
        }
        const auto key = keystroke_named(tokens[i].text);
        if (!key) {
          throw ScriptError(tokens[i].line, quoted(tokens[i].text) +
                                                " is not a key (typeahead takes keys up to a lone ';')");
        }
        step.keys.push_back(*key);
      }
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
