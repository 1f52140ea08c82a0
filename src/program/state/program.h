#pragma once
// What every procedure of the program works on: the PC it runs on and its
// globals.

#include "state/program_state.h"
#include "pc.h"

namespace wordpal {

struct Program {
  pc::Pc& pc;
  ProgramState& state;
};

// The program's own ends (the exit entry, the PCjr refusal) unwind to the
// caller of run_wordpal with this, so nothing exits from deep inside.
struct ProgramExit {
  enum class Reason { ExitEntry, Refused };
  Reason reason;
  int status;
};

// Runs the program from its start until it ends itself; returns how it ended
// and its exit status. A host's end (HostEnded) passes through to the launcher.
ProgramExit run_wordpal(Program& program);

}  // namespace wordpal
