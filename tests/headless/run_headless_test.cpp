// The in-process run API: what it hands back, whatever the program does.
#include <gtest/gtest.h>

#include "headless_run.h"

namespace wordpal {
namespace {

TEST(RunHeadless, ABadScriptIsRefusedBeforeTheProgramRuns) {
  HeadlessOptions options;
  options.script = "space\n  wibble";
  try {
    run_headless(options);
    FAIL() << "ran";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.line(), 2);
  }
}

// A script whose steps are used up ends the run as HostEnded with status 3. The start clock is 12
// × 3,600,000,000 = 43,200,000,000 µs, the first trace entry is stamped with it, and the run's
// clock ends past it.
TEST(RunHeadless, AScriptThatRunsOutEndsWithStatus3AndKeepsEverything) {
  HeadlessOptions options;
  options.script = "shot first";
  options.clock_us = 12 * 3'600'000'000LL;
  const HeadlessResult r = run_headless(options);
  EXPECT_EQ(r.ended, RunEnding::HostEnded);
  EXPECT_EQ(r.exit_status, 3);
  ASSERT_EQ(r.shots.size(), 1u);
  EXPECT_EQ(r.shots[0].name, "first");
  EXPECT_EQ(r.final_screen.name, "final");
  EXPECT_EQ(r.trace.size(), r.trace_us.size());
  ASSERT_FALSE(r.trace.empty());
  EXPECT_EQ(r.trace_us.front(), options.clock_us);
  EXPECT_GT(r.clock_us, options.clock_us);
  EXPECT_EQ(r.unused_step_line, 0);
}

// With `on_shot` set, shots and dumps alike reach the sink in script order and none are kept in
// `r.shots`. Each screen has one pixel entry per point, width times height.
TEST(RunHeadless, ShotsGoToTheSinkAsTheyAreTakenAndAreNotKept) {
  HeadlessOptions options;
  options.script = "shot title space dump menu";
  std::vector<std::string> seen;
  options.on_shot = [&seen](const HeadlessShot& shot) {
    seen.push_back(shot.name);
    EXPECT_EQ(shot.screen.pixels.size(),
              static_cast<std::size_t>(shot.screen.width) * shot.screen.height);
  };
  const HeadlessResult r = run_headless(options);
  EXPECT_EQ(seen, (std::vector<std::string>{"title", "menu"}));
  EXPECT_TRUE(r.shots.empty());
}

TEST(RunHeadless, TheProgramsOwnEndIsStatus0AndLeftOverStepsAreNamed) {
  HeadlessOptions options;
  options.model_byte = 0xFD;  // refused at once, before any key is read
  options.script = "\nspace shot never";
  const HeadlessResult r = run_headless(options);
  EXPECT_EQ(r.ended, RunEnding::Refused);
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_TRUE(r.shots.empty());
  EXPECT_EQ(r.unused_step_line, 2);
  EXPECT_EQ(r.video_mode, 3);
  EXPECT_EQ(r.drive, 'C');
  EXPECT_TRUE(r.print_screen_bios);
  EXPECT_EQ(r.sound_on, 1);
}

}  // namespace
}  // namespace wordpal
