#pragma once
// The wordpal binary's exit statuses besides the program's own, as --help
// and the manual page list them.

namespace wordpal {

// A bad command line, script or output folder, or a sound output asked for
// by name that cannot play: nothing was run.
constexpr int kOptionErrorStatus = 2;
// A key wait with no script left ended the headless run
// (HostEnded{ScriptRanOut}).
constexpr int kScriptEndedStatus = 3;
// No window could be opened; `make run` then falls back to a scripted run.
constexpr int kNoWindowStatus = 4;

}  // namespace wordpal
