// The headless script parser over any text: it either gives a script or
// throws ScriptError, nothing else; and a script it gives is one the host can
// run as it is: steps on lines of the text, valid keys, shot names usable as
// file names and used once, pauses within a day.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "script.h"

namespace {

// A keystroke a key step or typeahead may hold: a character with the key it
// is on, or an extended key (character 0) with a scan code.
bool valid_key(const wordpal::pc::Keystroke& k) {
  if (k.scan == 0 || k.scan > 0x58) return false;
  if (k.ascii == 0) return true;
  return (k.ascii >= 0x20 && k.ascii < 0x7F) || k.ascii == 0x0D || k.ascii == 0x1B ||
         k.ascii == 0x09 || k.ascii == 0x08 || (k.ascii >= 1 && k.ascii <= 26);
}

bool valid_name(std::string_view name) {
  if (name.empty()) return false;
  std::string lowered;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '-' && c != '_') return false;
    lowered += static_cast<char>(std::tolower(u));
  }
  return lowered != "final";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  wordpal::Script script;
  try {
    script = wordpal::parse_script(text);
  } catch (const wordpal::ScriptError& e) {
    if (e.line() < 1 || e.line() > lines) std::abort();
    return 0;
  }  // any other exception escapes: libFuzzer reports it

  using Kind = wordpal::ScriptStep::Kind;
  std::set<std::string> names;
  int last_line = 1;
  for (const wordpal::ScriptStep& step : script) {
    if (step.line < last_line || step.line > lines) std::abort();
    last_line = step.line;
    // No default: a new kind of step is named here by the compiler's -Wswitch.
    switch (step.kind) {
      case Kind::Key:
        if (step.keys.size() != 1) std::abort();
        break;
      case Kind::Typeahead: break;
      case Kind::Shot:
      case Kind::Dump:
        if (!step.keys.empty() || !valid_name(step.name)) std::abort();
        if (!names.insert(step.name).second) std::abort();
        break;
      case Kind::HearAgain:
      case Kind::Switch:
        if (!step.keys.empty()) std::abort();
        break;
      case Kind::Pause:
        if (!step.keys.empty() || step.pause_ms < 0 || step.pause_ms > wordpal::kMaxPauseMs) {
          std::abort();
        }
        break;
    }
    for (const auto& key : step.keys) {
      if (!valid_key(key)) std::abort();
    }
  }
  // Parsing is a function of the text alone.
  if (wordpal::parse_script(text).size() != script.size()) std::abort();
  return 0;
}
