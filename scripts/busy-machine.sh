#!/usr/bin/env bash
# Makes the machine as busy as a shared CI machine can be, for running the
# real-time tests under it (docs/testing-under-load.md): twice as many CPU
# workers as cores, plus one worker that keeps memory churning, at the
# default nice level. It stops by itself after SECONDS (default 3600), and at
# once on Ctrl-C or when the command given after `--` ends.
#
#   scripts/busy-machine.sh [SECONDS] [-- COMMAND ...]
#
# With a command, the load runs for as long as the command does (SECONDS at
# most) and the script exits with the command's status; without one, it
# loads the machine for SECONDS. Under `taskset -c 0,1` it loads those two
# cores only: nproc counts the cores it may use and the workers inherit them.
set -euo pipefail

seconds=3600
if [ $# -gt 0 ] && [ "$1" != -- ]; then
  seconds="$1"
  shift
fi
case "$seconds" in '' | *[!0-9]*) echo "busy-machine: SECONDS must be a number, not '$seconds'" >&2; exit 2 ;; esac
[ $# -gt 0 ] && [ "$1" = -- ] && shift

if ! command -v stress-ng >/dev/null; then
  echo "busy-machine: stress-ng is missing (scripts/install-deps.sh test installs it)" >&2
  exit 2
fi

cores="$(nproc)"
workers=$((2 * cores))
echo "busy-machine: $workers CPU workers and a 512 MB memory worker on $cores cores for at most $seconds s" >&2
stress-ng --cpu "$workers" --vm 1 --vm-bytes 512M --timeout "${seconds}s" --quiet &
load=$!
# shellcheck disable=SC2317  # called by the trap
stop() {
  kill -INT "$load" 2>/dev/null || true  # stress-ng stops its own workers
  wait "$load" 2>/dev/null || true
}
trap stop EXIT INT TERM

if [ $# -eq 0 ]; then
  wait "$load" || true
  exit 0
fi
# Give the workers a moment to start, so the command starts on a busy machine.
sleep 1
status=0
"$@" || status=$?
exit "$status"
