#pragma once
// The one place where the program meets a host: a PC for the host, a fresh
// ProgramState, and a run from start-up until the program or the host ends it.
//
//   HeadlessHost host(script);            // or the desktop's SdlHost, ...
//   ProgramRun run(host, settings);       // the built-in words, or
//   ProgramRun run(host, settings, vocabulary_of(pack, ...));
//   const RunEnd end = run.run();         // how it ended, the exit status
//   run.pc().video() ...                  // what it left behind

#include <utility>

#include "host.h"
#include "pc.h"
#include "state/program_state.h"

namespace wordpal {

// How a run ended.
enum class RunEnding {
  ExitEntry,  // the menu's exit icon
  Refused,    // the machine check (a PCjr)
  HostEnded,  // the host ended it from a wait; see RunEnd::host_reason
};

struct RunEnd {
  RunEnding ending;
  HostEndReason host_reason = HostEndReason::UserQuit;  // for RunEnding::HostEnded only
  // The process's exit status: the program's own (0) for its ends, 0 when the
  // user quit, kScriptEndedStatus when a script ran out.
  int exit_status = 0;
};

class ProgramRun {
 public:
  ProgramRun(Host& host, pc::PcSettings settings) : host_(host), pc_(host, std::move(settings)) {}
  // The words the run teaches, given before it starts.
  ProgramRun(Host& host, pc::PcSettings settings, Vocabulary vocabulary)
      : ProgramRun(host, std::move(settings)) {
    state_.vocabulary = std::move(vocabulary);
  }
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // Runs the program from its start; catches the host's end (HostEnded).
  // When the program leaves by the door the host may keep its window for
  // the farewell (Host::program_ended) before this returns.
  RunEnd run();

  const pc::Pc& pc() const { return pc_; }
  const ProgramState& state() const { return state_; }

 private:
  Host& host_;
  pc::Pc pc_;
  ProgramState state_;
};

}  // namespace wordpal
