#include "program_run.h"

#include "exit_status.h"
#include "state/program.h"

namespace wordpal {

RunEnd ProgramRun::run() {
  Program program{pc_, state_};
  try {
    const ProgramExit end = run_wordpal(program);
    return {end.reason == ProgramExit::Reason::Refused ? RunEnding::Refused : RunEnding::ExitEntry,
            HostEndReason::UserQuit, end.status};
  } catch (const HostEnded& end) {
    const int status = end.reason == HostEndReason::ScriptRanOut ? kScriptEndedStatus : 0;
    return {RunEnding::HostEnded, end.reason, status};
  }
}

}  // namespace wordpal
