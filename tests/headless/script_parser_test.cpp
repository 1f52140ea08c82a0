// The script format of `wordpal --headless`: which words are steps, what keys
// they type, and which lines a bad script is caught on.
#include <gtest/gtest.h>

#include <string>

#include "script.h"

namespace wordpal {
namespace {

using Kind = ScriptStep::Kind;

struct KeyCase {
  const char* word;
  uint8_t ascii, scan;
};

// Character code and scan code as the BIOS of a US PC keyboard delivers them.
constexpr KeyCase kKeys[] = {
    {"space", 0x20, 0x39},
    {"enter", 0x0D, 0x1C},
    {"esc", 0x1B, 0x01},
    {"tab", 0x09, 0x0F},
    {"backspace", 0x08, 0x0E},
    {"up", 0x00, 0x48},
    {"down", 0x00, 0x50},
    {"left", 0x00, 0x4B},
    {"right", 0x00, 0x4D},
    {"f1", 0x00, 0x3B},
    {"f9", 0x00, 0x43},
    {"f10", 0x00, 0x44},
    {"alt-a", 0x00, 0x1E},
    {"alt-s", 0x00, 0x1F},
    {"alt-r", 0x00, 0x13},
    {"alt-z", 0x00, 0x2C},
    {"ctrl-a", 0x01, 0x1E},
    {"ctrl-s", 0x13, 0x1F},
    {"ctrl-c", 0x03, 0x2E},
    {"ctrl-z", 0x1A, 0x2C},
    {"hash", 0x23, 0x04},
    {"semicolon", 0x3B, 0x27},
    {"a", 0x61, 0x1E},
    {"A", 0x41, 0x1E},
    {"q", 0x71, 0x10},
    {"m", 0x6D, 0x32},
    {"Z", 0x5A, 0x2C},
    {"7", 0x37, 0x08},
    {"0", 0x30, 0x0B},
    {"?", 0x3F, 0x35},
    {"/", 0x2F, 0x35},
    {"!", 0x21, 0x02},
    {"~", 0x7E, 0x29},
    {":", 0x3A, 0x27},
    {"\"", 0x22, 0x28},
    {"+", 0x2B, 0x0D},
    {"Enter", 0x0D, 0x1C},
    {"ALT-S", 0x00, 0x1F},
    {"F1", 0x00, 0x3B},
    // Characters the keypad types too: a script types them on the main keys.
    {"*", 0x2A, 0x09},
    {"-", 0x2D, 0x0C},
    {".", 0x2E, 0x34},
    {"1", 0x31, 0x02},
    {"\\", 0x5C, 0x2B},
};

TEST(ScriptKeys, EachKeyStepTypesThePcKeystroke) {
  for (const KeyCase& k : kKeys) {
    const auto key = keystroke_named(k.word);
    ASSERT_TRUE(key) << k.word;
    EXPECT_EQ(*key, (pc::Keystroke{k.ascii, k.scan})) << k.word;
  }
}

TEST(ScriptKeys, WordsThatAreNoKey) {
  for (const char* word : {"f0", "f11", "f01", "alt-", "alt-1", "ctrl-ab", "spacebar", ";", "#",
                           "\x7f", "\xc3\xa9", "", "enterr", "fx"}) {
    EXPECT_FALSE(keystroke_named(word)) << word;
  }
}

TEST(ScriptParser, GoodScript) {
  const Script script = parse_script(
      "# the title, then the menu\n"
      "pause 1500 shot title   # wait a little\n"
      "space\tenter dump q-1_A\n"
      "typeahead a alt-s semicolon\n"
      "  hash ; esc\n"
      "typeahead ; pause 0 AGAIN switch\n");
  ASSERT_EQ(script.size(), 11u);
  EXPECT_EQ(script[0].kind, Kind::Pause);
  EXPECT_EQ(script[0].pause_ms, 1500);
  EXPECT_EQ(script[0].line, 2);
  EXPECT_EQ(script[1].kind, Kind::Shot);
  EXPECT_EQ(script[1].name, "title");
  EXPECT_EQ(script[2].kind, Kind::Key);
  EXPECT_EQ(script[2].keys, (std::vector<pc::Keystroke>{{0x20, 0x39}}));
  EXPECT_EQ(script[2].line, 3);
  EXPECT_EQ(script[3].keys, (std::vector<pc::Keystroke>{{0x0D, 0x1C}}));
  EXPECT_EQ(script[4].kind, Kind::Dump);
  EXPECT_EQ(script[4].name, "q-1_A");
  EXPECT_EQ(script[5].kind, Kind::Typeahead);
  EXPECT_EQ(script[5].line, 4);
  EXPECT_EQ(script[5].keys,
            (std::vector<pc::Keystroke>{{0x61, 0x1E}, {0x00, 0x1F}, {0x3B, 0x27}, {0x23, 0x04}}));
  EXPECT_EQ(script[6].kind, Kind::Key);  // esc after the typeahead's ';'
  EXPECT_EQ(script[6].line, 5);
  EXPECT_EQ(script[7].kind, Kind::Typeahead);
  EXPECT_TRUE(script[7].keys.empty());
  EXPECT_EQ(script[8].pause_ms, 0);
  EXPECT_EQ(script[9].kind, Kind::HearAgain);  // no key: the host's own
  EXPECT_TRUE(script[9].keys.empty());
  EXPECT_EQ(script[10].kind, Kind::Switch);  // a key or the host's own: the switches decide
}

TEST(ScriptParser, EmptyAndCommentOnlyScriptsHaveNoSteps) {
  EXPECT_TRUE(parse_script("").empty());
  EXPECT_TRUE(parse_script("\n\n  # nothing\n#space\n").empty());
  // A comment may follow a step without a blank between them.
  EXPECT_EQ(parse_script("space# a comment").size(), 1u);
}

struct BadScript {
  const char* text;
  int line;
  const char* says;  // part of the message
};

TEST(ScriptParser, BadScriptsNameTheLine) {
  const BadScript cases[] = {
      {"jump", 1, "unknown step 'jump'"},
      {"space\nenter\n  spacebar\n", 3, "unknown step 'spacebar'"},
      {"# comment\nshot", 2, "needs a NAME"},
      {"shot\n\nmy.png", 3, "letters, digits"},
      {"shot a/b", 1, "letters, digits"},
      {"dump final", 1, "kept for the screen at the end"},
      {"shot menu\nspace\nshot menu", 3, "used on line 1"},
      {"pause", 1, "pause needs MS"},
      {"pause\n-5", 2, "whole number"},
      {"pause 1.5", 1, "whole number"},
      {"pause 86400001", 1, "whole number"},
      {"pause 99999999999999999999", 1, "whole number"},
      {"space\ntypeahead a b\nc", 2, "no ';'"},
      {"typeahead a\nshot x ;", 2, "'shot' is not a key"},
      {"space ;", 1, "outside typeahead"},
      {"\xc3\xa9", 1, "unknown step '\\xc3\\xa9'"},
      {"space\r\nbogus\r\n", 2, "unknown step 'bogus'"},
      {"space\nshot n12345678901234567890123456789012345678901234567890123456789012345", 2,
       "at most 64"},
  };
  for (const BadScript& c : cases) {
    try {
      parse_script(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.line(), c.line) << c.text;
      const std::string what = e.what();
      EXPECT_TRUE(what.starts_with("script line " + std::to_string(c.line) + ": ")) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
}

TEST(ScriptParser, AScriptBeyondAMegabyteIsRefusedWhole) {
  std::string text(kMaxScriptBytes - 5, '\n');
  text += "space";
  EXPECT_EQ(parse_script(text).size(), 1u);  // just fits
  text += " ";
  try {
    parse_script(text);
    ADD_FAILURE() << "accepted";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.line(), 0);
    EXPECT_EQ(std::string(e.what()), "script: longer than 1048576 bytes, the most a script may be");
  }
  // The longest name that fits is a name.
  EXPECT_EQ(parse_script("shot " + std::string(kMaxShotNameLength, 'n'))[0].name.size(), 64u);
}

// Each screen is two files: the number a script may ask for bounds what its
// screens write, shots and dumps together.
TEST(ScriptParser, ScreensUpToTheMost) {
  std::string text;
  for (std::size_t i = 0; i < kMaxScreens; ++i) {
    text += (i % 2 ? "dump s" : "shot s") + std::to_string(i) + "\n";
  }
  EXPECT_EQ(parse_script(text).size(), kMaxScreens);
  text += "space\ndump one-more\n";
  try {
    parse_script(text);
    ADD_FAILURE() << "accepted";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.line(), static_cast<int>(kMaxScreens) + 2);
    EXPECT_NE(std::string(e.what()).find("more than 1000 shot and dump steps"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace wordpal
