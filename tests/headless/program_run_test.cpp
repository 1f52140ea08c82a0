// ProgramRun is the one place a run's end is caught: each way of ending must
// come out as its own RunEnding with the status the process exits with.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "exit_status.h"
#include "headless_host.h"
#include "host_options.h"
#include "kit/fake_host.h"
#include "program_run.h"
#include "script.h"

namespace wordpal {
namespace {

struct EndCase {
  const char* what;
  uint8_t model_byte;
  bool scripted;  // the headless host with an empty script, else the fake host
  RunEnding ending;
  HostEndReason reason;  // when the host ended it
  int status;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.what; }

class ProgramRunEnds : public testing::TestWithParam<EndCase> {};

TEST_P(ProgramRunEnds, AsTheirOwnKind) {
  const EndCase& c = GetParam();
  test::FakeHost fake;  // types nothing: its first key wait ends the run
  HeadlessHost headless(parse_script(""), kDefaultStartClockUs);
  Host& host = c.scripted ? static_cast<Host&>(headless) : fake;
  ProgramRun run(host, pc::PcSettings{c.model_byte, nullptr, nullptr, nullptr});
  const RunEnd end = run.run();
  EXPECT_EQ(end.ending, c.ending) << c.what;
  if (end.ending == RunEnding::HostEnded) {
    EXPECT_EQ(end.host_reason, c.reason) << c.what;
  }
  EXPECT_EQ(end.exit_status, c.status) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ProgramRunEnds,
    testing::Values(EndCase{"PCjr", 0xFD, false, RunEnding::Refused, HostEndReason::UserQuit, 0},
                    EndCase{"window_closed", 0xFF, false, RunEnding::HostEnded,
                            HostEndReason::UserQuit, 0},
                    EndCase{"script_ran_out", 0xFF, true, RunEnding::HostEnded,
                            HostEndReason::ScriptRanOut, kScriptEndedStatus}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.what); });

TEST(ProgramRun, LeavesThePcAndStateToLookAt) {
  test::FakeHost host;
  ProgramRun run(host, pc::PcSettings{0xFD, nullptr, nullptr, nullptr});
  run.run();
  EXPECT_EQ(run.pc().video().mode(), 3);  // the refusal is written in the text mode
  EXPECT_EQ(run.state().sound_on, 1);
}

}  // namespace
}  // namespace wordpal
