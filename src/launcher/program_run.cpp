#include "program_run.h"

#include "exit_status.h"
#include "state/program.h"

namespace wordpal {

RunEnd ProgramRun::run() {
  Program program{pc_, state_};
  try {
    const ProgramExit end = run_wordpal(program);
    if (end.reason == ProgramExit::Reason::ExitEntry) {
      // A close or a signal during the farewell cuts it short; the program
      // had already ended, and that is how the run ended.
      try {
        host_.program_ended();
      } catch (const HostEnded&) {
      }
    }
    return {end.reason == ProgramExit::Reason::Refused ? RunEnding::Refused : RunEnding::ExitEntry,
            HostEndReason::UserQuit, end.status};
  } catch (const HostEnded& end) {
    const int status = end.reason == HostEndReason::ScriptRanOut ? kScriptEndedStatus : 0;
    return {RunEnding::HostEnded, end.reason, status};
  }
}

}  // namespace wordpal
