// What a headless run says and how each utterance ends, from clip lengths.

#include "speech_log.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace wordpal {
namespace {

constexpr int64_t kStart = 10LL * 3600 * 1'000'000;  // 10:00:00
constexpr int64_t ms(int64_t n) { return kStart + n * 1000; }

SpeechLog log_with_lengths() {
  static const std::map<std::string, int64_t, std::less<>> lengths = {{"word-cat", 500'000},
                                                                      {"menu-1", 1'200'000}};
  return SpeechLog([](std::string_view name) -> std::optional<ClipSound> {
    if (name == "word-damaged") return ClipSound{std::nullopt};
    const auto it = lengths.find(name);
    if (it == lengths.end()) return std::nullopt;
    return ClipSound{it->second};
  });
}

TEST(SpeechLog, EachUtteranceEndsOneWay) {
  SpeechLog log = log_with_lengths();
  log.say(ms(0), "word-cat");
  log.key_read();
  log.say(ms(600), "menu-1");  // the cat was over at 500
  log.key_read();
  log.say(ms(700), "word-cat");  // cuts menu-1 after 100 ms
  log.note(ms(800));             // cuts it after 100 ms
  log.note(ms(900));             // nothing playing: nothing to say
  log.key_read();
  log.say(ms(1000), "word-fox");  // no such clip
  log.key_read();
  log.say(ms(1050), "word-damaged");  // takes no time: menu-1 below starts at once
  log.key_read();
  log.say(ms(1100), "menu-1");
  log.sound_switched(ms(1400), false);
  log.key_read();
  log.say(ms(1500), "word-cat");  // sound off
  log.sound_switched(ms(1600), true);
  log.key_read();
  log.say(ms(1700), "word-cat");
  log.finish(ms(1950));
  const std::vector<std::string> want = {
      "10:00:00.000000 word-cat played",
      "10:00:00.600000 menu-1 cut by newer after 100 ms",
      "10:00:00.700000 word-cat cut by note after 100 ms",
      "10:00:01.000000 word-fox silent (no clip)",
      "10:00:01.050000 word-damaged silent (clip does not decode)",
      "10:00:01.100000 menu-1 cut by sound off after 300 ms",
      "10:00:01.500000 word-cat silent (sound off)",
      "10:00:01.700000 word-cat cut by end after 250 ms",
  };
  EXPECT_EQ(log.lines(), want);
}

TEST(SpeechLog, AnUtteranceOverJustAsTheNextEventComesWasPlayed) {
  SpeechLog log = log_with_lengths();
  log.say(ms(0), "word-cat");
  log.note(ms(500));
  log.key_read();
  log.say(ms(2000), "word-cat");
  log.finish(ms(2500));
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"10:00:00.000000 word-cat played",
                                                   "10:00:02.000000 word-cat played"}));
}

// Activity 4: the sentence, then the question, with no key between them.
TEST(SpeechLog, UtterancesWithNoKeyBetweenFollowOneAnother) {
  SpeechLog log = log_with_lengths();
  log.say(ms(0), "menu-1");
  log.say(ms(10), "word-fox");  // no clip: takes no time, keeps its place
  log.say(ms(20), "word-cat");  // begins at 1200, when menu-1 is over
  log.say(ms(30), "menu-1");    // would begin at 1700
  log.note(ms(1300));
  log.say(ms(1400), "word-cat");  // after the note: nothing to follow
  log.key_read();
  log.say(ms(1500), "menu-1");  // after a key: replaces
  log.finish(ms(3000));
  const std::vector<std::string> want = {
      "10:00:00.000000 menu-1 played",
      "10:00:00.010000 word-fox silent (no clip)",
      "10:00:00.020000 word-cat cut by note after 100 ms",
      "10:00:00.030000 menu-1 cut by note before it began",
      "10:00:01.400000 word-cat cut by newer after 100 ms",
      "10:00:01.500000 menu-1 played",
  };
  EXPECT_EQ(log.lines(), want);
}

}  // namespace
}  // namespace wordpal
