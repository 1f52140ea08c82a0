// The headless host's virtual clock and when its script's steps happen.
#include <gtest/gtest.h>

#include "exit_status.h"
#include "headless_host.h"
#include "host_options.h"
#include "keyboard.h"
#include "pc.h"
#include "video.h"

namespace wordpal {
namespace {

constexpr int64_t kStart = kDefaultStartClockUs;

// A host attached to a bare screen and key ring, as the Pc attaches it.
struct Bench {
  explicit Bench(const char* script, int64_t start = kStart) : host(parse_script(script), start) {
    host.attach(video, keyboard);
  }
  // The program polls until a key is pending, as the title wait does; the
  // number of polls made.
  int poll_until_key(int limit = 1'000'000) {
    for (int n = 1; n <= limit; ++n) {
      host.poll_input(pc::kKeyPollCostUs);
      if (keyboard.pending()) return n;
    }
    return -1;
  }
  pc::Video video;
  pc::Keyboard keyboard;
  HeadlessHost host;
};

TEST(VirtualClock, StartsAtTenByDefaultOrWhereItIsTold) {
  EXPECT_EQ(HeadlessHost({}, kDefaultStartClockUs).time_of_day_us(), 36'000'000'000);
  EXPECT_EQ(HeadlessHost({}, 123).time_of_day_us(), 123);
}

TEST(VirtualClock, MovesOnlyByTonesSpendingAndPolls) {
  Bench b("");
  b.host.tone(880, 1355, 50);
  EXPECT_EQ(b.host.clock_us(), kStart + 500'000);
  b.host.tone(32767, 36, 2);  // a rest takes its full time too
  EXPECT_EQ(b.host.clock_us(), kStart + 520'000);
  b.host.spend(1000);
  EXPECT_EQ(b.host.clock_us(), kStart + 521'000);
  b.host.poll_input(225);
  b.host.poll_input(225);
  EXPECT_EQ(b.host.clock_us(), kStart + 521'450);
  // Reading it and tracing move nothing.
  EXPECT_EQ(b.host.time_of_day_us(), kStart + 521'450);
  b.host.trace(trace::VideoMode{4});
  EXPECT_EQ(b.host.time_of_day_us(), kStart + 521'450);
  EXPECT_EQ(b.host.tones(), (std::vector<std::pair<uint16_t, uint16_t>>{{880, 50}, {32767, 2}}));
}

TEST(VirtualClock, AReadingThroughThePcReturnsTheTimeThenCostsAMillisecond) {
  HeadlessHost host({}, 0);
  pc::Pc pc(host, {});
  // The first reading sees midnight; 55 readings later (55 ms) the DOS tick
  // has moved on by one, so the hundredths read 5 (ticks step by 5 or 6).
  const pc::DosTime first = pc.get_time();
  EXPECT_EQ(first.hundredths, 0);
  EXPECT_EQ(host.clock_us(), 1000);
  for (int i = 0; i < 54; ++i) pc.get_time();
  EXPECT_EQ(host.clock_us(), 55'000);
  EXPECT_EQ(pc.get_time().hundredths, 5);
}

TEST(VirtualClock, TheTitleWaitOf19999PollsLastsAbout4Point5Seconds) {
  HeadlessHost host({}, kStart);
  pc::Pc pc(host, {});
  for (int i = 0; i < 19'999; ++i) EXPECT_FALSE(pc.keyboard_pending());
  EXPECT_EQ(host.clock_us() - kStart, 19'999 * 225);
}

TEST(VirtualClock, AKeyWaitTakesNoTime) {
  Bench b("space enter");
  b.host.wait_for_key();
  EXPECT_EQ(b.host.clock_us(), kStart);
  EXPECT_EQ(b.keyboard.pop(), (pc::Keystroke{0x20, 0x39}));
  b.host.wait_for_key();
  EXPECT_EQ(b.host.clock_us(), kStart);
}

TEST(ScriptMoments, AKeyIsTypedAtTheFirstPollOrWaitWithTheRingEmpty) {
  Bench b("a b");
  EXPECT_EQ(b.poll_until_key(), 1);
  // The ring is not empty: further polls and waits type nothing more.
  b.host.poll_input(225);
  b.host.wait_for_key();
  EXPECT_EQ(b.keyboard.size(), 1);
  // A flush never types: only the next poll with the ring empty does.
  b.keyboard.flush();
  EXPECT_FALSE(b.keyboard.pending());
  EXPECT_EQ(b.poll_until_key(), 1);
  EXPECT_EQ(b.keyboard.pop(), (pc::Keystroke{'b', 0x30}));
  EXPECT_EQ(b.host.steps_left(), 0u);
}

TEST(ScriptMoments, AShotIsTakenAtTheMomentBeforeTheNextKey) {
  Bench b("shot one dump two space shot three");
  b.video.set_mode(4);
  b.video.memory()[0] = 0xAA;
  b.host.wait_for_key();  // one, two and the space
  ASSERT_EQ(b.host.shots().size(), 2u);
  EXPECT_EQ(b.host.shots()[0].name, "one");
  EXPECT_EQ(b.host.shots()[1].name, "two");
  EXPECT_EQ(b.host.shots()[1].memory[0], 0xAA);
  EXPECT_EQ(b.host.shots()[1].mode, 4);
  EXPECT_EQ(b.host.shots()[1].screen.width, 320);
  EXPECT_EQ(b.host.shots()[1].screen.height, 200);
  // The program reads the space and draws; "three" sees the new screen.
  b.keyboard.pop();
  b.video.memory()[0] = 0x55;
  EXPECT_THROW(b.host.wait_for_key(), HostEnded);
  ASSERT_EQ(b.host.shots().size(), 3u);
  EXPECT_EQ(b.host.shots()[2].memory[0], 0x55);
}

TEST(ScriptMoments, TextModeShotsAre640By200) {
  Bench b("shot text");
  EXPECT_THROW(b.host.wait_for_key(), HostEnded);
  ASSERT_EQ(b.host.shots().size(), 1u);
  EXPECT_EQ(b.host.shots()[0].screen.width, 640);
  EXPECT_EQ(b.host.shots()[0].screen.height, 200);
  EXPECT_EQ(b.host.shots()[0].screen.pixels.size(), 640u * 200u);
}

TEST(ScriptPause, PollsCountTowardItAndSeeAnEmptyRing) {
  Bench b("pause 1000 space");
  // The pause starts at the first poll (after its 225 us) and is over at
  // the first poll at or past its end; that poll types the space.
  const int polls = b.poll_until_key();
  EXPECT_EQ(polls, 1 + (1'000'000 + 224) / 225);
  EXPECT_EQ(b.host.clock_us(), kStart + int64_t{polls} * 225);
  EXPECT_GE(b.host.clock_us(), kStart + 225 + 1'000'000);
}

TEST(ScriptPause, TonesCountTowardIt) {
  Bench b("pause 500 space");
  b.host.poll_input(225);  // the pause begins: it ends at kStart + 500225
  b.host.tone(440, 2711, 30);
  b.host.poll_input(225);
  EXPECT_FALSE(b.keyboard.pending());
  b.host.tone(440, 2711, 20);  // now at kStart + 500450
  b.host.poll_input(225);
  EXPECT_TRUE(b.keyboard.pending());
  EXPECT_EQ(b.host.clock_us(), kStart + 500'675);
}

TEST(ScriptPause, AKeyWaitJumpsTheClockToItsEnd) {
  Bench b("pause 2000 enter");
  b.host.poll_input(225);
  b.host.tone(440, 2711, 10);
  EXPECT_TRUE(b.host.in_pause());
  b.host.wait_for_key();
  EXPECT_EQ(b.host.clock_us(), kStart + 225 + 2'000'000);
  EXPECT_EQ(b.keyboard.pop(), (pc::Keystroke{0x0D, 0x1C}));
}

TEST(ScriptPause, AWaitPastItsEndDoesNotGoBack) {
  Bench b("pause 10 pause 20 space");
  b.host.poll_input(225);       // first pause: ends at +10225
  b.host.tone(440, 2711, 100);  // one second on
  b.host.wait_for_key();        // ends the first where the clock stands, runs the second
  EXPECT_EQ(b.host.clock_us(), kStart + 225 + 1'000'000 + 20'000);
  EXPECT_TRUE(b.keyboard.pending());
}

TEST(ScriptTypeahead, FillsTheRingAtOnceAndDropsBeyondFifteen) {
  Bench b("typeahead 1 2 3 4 5 6 7 8 9 0 a b c d e f ; esc");
  b.host.poll_input(225);
  EXPECT_EQ(b.keyboard.size(), pc::Keyboard::kCapacity);
  // The queue is not empty: the esc waits for the program to read them all.
  for (int i = 0; i < 14; ++i) b.keyboard.pop();
  b.host.wait_for_key();
  EXPECT_EQ(b.keyboard.pop(), (pc::Keystroke{'e', 0x12}));  // the 15th
  b.host.wait_for_key();
  EXPECT_EQ(b.keyboard.pop(), (pc::Keystroke{0x1B, 0x01}));  // 'f' was dropped
  EXPECT_THROW(b.host.wait_for_key(), HostEnded);
}

TEST(ScriptTypeahead, AnEmptyListTypesNothingAndGoesOn) {
  Bench b("typeahead ; x");
  b.host.wait_for_key();
  EXPECT_EQ(b.keyboard.pop(), (pc::Keystroke{'x', 0x2D}));
}

TEST(ScriptEnd, PollsSeeAnEmptyRingAndAKeyWaitEndsTheRun) {
  Bench b("space");
  EXPECT_EQ(b.poll_until_key(), 1);
  b.keyboard.flush();
  for (int i = 0; i < 100; ++i) b.host.poll_input(225);
  EXPECT_FALSE(b.keyboard.pending());
  try {
    b.host.wait_for_key();
    FAIL() << "the wait came back";
  } catch (const HostEnded& end) {
    EXPECT_EQ(end.reason, HostEndReason::ScriptRanOut);
    EXPECT_EQ(b.host.clock_us(), kStart + 101 * 225);
  }
  EXPECT_EQ(kScriptEndedStatus, 3);
}

TEST(ScriptEnd, AKeyWaitWithKeysWaitingReturnsEvenWithNoScript) {
  Bench b("");
  b.keyboard.push({'a', 0x1E});
  b.host.wait_for_key();
  EXPECT_EQ(b.keyboard.size(), 1);
}

TEST(ScriptEnd, APauseAtTheEndStillRunsItsTime) {
  Bench b("pause 300");
  b.host.poll_input(225);
  try {
    b.host.wait_for_key();
    FAIL() << "the wait came back";
  } catch (const HostEnded& end) {
    EXPECT_EQ(end.reason, HostEndReason::ScriptRanOut);
    EXPECT_EQ(b.host.clock_us(), kStart + 225 + 300'000);
  }
}

}  // namespace
}  // namespace wordpal
