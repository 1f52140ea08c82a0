#!/usr/bin/env bash
# Runs every fuzz target in BUILD_DIR for SECONDS each, as many at once as the
# machine has cores: each target fuzzes on one core, so one after another left
# all the others idle. A target's corpus is kept in the build folder and
# started from its seeds where it has some (tools/pic/fuzz/seeds/X for
# fuzz_pic_X, fuzz/seeds/X for fuzz_X), with fuzz/NAME.dict as its
# dictionary when there is one. Each target's own status decides; the last
# lines of every log are shown, and the whole log of any that failed.
#
#   scripts/fuzz-ci.sh BUILD_DIR SECONDS [JOBS]
set -euo pipefail
build=$1 seconds=$2 jobs=${3:-$(nproc)}

# shellcheck disable=SC2317  # run by xargs, through export -f
run_one() {
  local target=$1 seconds=$2 build=$3
  local name corpus seeds dict log
  name=$(basename "$target")
  corpus=$build/corpus/$name
  mkdir -p "$corpus"
  case $name in
    fuzz_pic_*) seeds=tools/pic/fuzz/seeds/${name#fuzz_pic_} ;;
    *) seeds=fuzz/seeds/${name#fuzz_} ;;
  esac
  if [ -d "$seeds" ]; then cp -n "$seeds"/* "$corpus"/; fi
  dict=()
  [ -f "fuzz/$name.dict" ] && dict=("-dict=fuzz/$name.dict")
  log=$build/$name.log
  if "$target" "$corpus" "${dict[@]}" -max_total_time="$seconds" -print_final_stats=1 >"$log" 2>&1; then
    echo ok >"$log.status"
  else
    echo "failed with status $?" >"$log.status"
  fi
}
export -f run_one
# The leaks of the libraries we link, not ours, are named in lsan.supp.
LSAN_OPTIONS="suppressions=$(pwd)/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS

targets=()
for t in "$build"/fuzz_*; do
  [ -f "$t" ] && [ -x "$t" ] && targets+=("$t")
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz-ci: no fuzz target in $build" >&2; exit 1; }
echo "== ${#targets[@]} fuzz targets for $seconds s each, $jobs at once"
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$build"

failed=0
for t in "${targets[@]}"; do
  log=$build/$(basename "$t").log
  status=$(cat "$log.status" 2>/dev/null || echo "did not run")
  echo "== $t: $status"
  if [ "$status" = ok ]; then
    tail -n 12 "$log"
  else
    cat "$log"
    failed=1
  fi
done
exit $failed
