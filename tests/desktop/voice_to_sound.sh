#!/usr/bin/env bash
# The desktop voice, measured from a private PulseAudio server's null sink
# under Xvfb, as key_to_sound.sh measures notes (the recording's delay taken
# off by two clicks heard at known moments):
#   - Space at the menu to the first sample of the entry's name, with the
#     sound output open (the last utterance cut 1.2 s before; the output
#     closes 2 s after the last sound). The clips begin with about 12 ms
#     below the threshold; the output shortens that to the 5 ms of its
#     fade-in when the name starts over silence, and this figure includes it;
#   - Space during an utterance (the next entry's name) to the first falling
#     silent for 3 ms, and Alt-V during one to silence, each with the largest
#     sample step there beside the voice's largest in the recording.
# Each key's time is when the X server took it (key_at, through XTEST): the
# shell's clock read before `xdotool key` is early by the time xdotool takes
# to start, tens of milliseconds on a busy machine, which once put Space ->
# name at a median of 199 ms against 19-72 ms measured independently.
# Every figure is measured twice over the same keys, from two recordings of
# the sink: one placed by the two clicks, one by the recording's own clock
# (rec_at: each block's read time less the stream's latency), and the two
# must agree within 10 ms (median of the per-key differences).
# Figures, with sanity bounds only (a name heard within a second of each
# Space, a cut within a second, no step at a cut above the voice's own, the
# two measurements within 10 ms): the run fails when the voice is not heard
# at all, clicks, or the measurements disagree. Status 77 when a tool it
# needs is missing (CTest's skip).
#   tests/desktop/voice_to_sound.sh [path/to/wordpal] [runs]   (default 8)
set -euo pipefail
for tool in xvfb-run xdotool pulseaudio pactl pacat parec cc bc; do
  command -v "$tool" > /dev/null || { echo "voice_to_sound.sh: $tool is missing" >&2; exit 77; }
done
[ -x /usr/bin/time ] || { echo "voice_to_sound.sh: /usr/bin/time is missing" >&2; exit 77; }
[ -e /usr/include/X11/extensions/XTest.h ] || { echo "voice_to_sound.sh: libxtst-dev is missing" >&2; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "${1:-$here/../../build/wordpal}")
runs=${2:-8}
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$exe" "$runs"; fi
export SDL_VIDEODRIVER=x11
# shellcheck source-path=SCRIPTDIR source=private_pulse.sh
source "$here/private_pulse.sh"
start_recording_session "$here"
cc -O2 "$here/voice_cut.c" -o "$tmp/voice_cut"
cc -O2 "$here/key_at.c" -o "$tmp/key_at" -lXtst -lX11
cc -O2 "$here/rec_at.c" -o "$tmp/rec_at" -lpulse-simple -lpulse
now_us() { date +%s%6N; }
# Presses KEYSYM [alt] and prints the key's time; the shell's time before the
# key's program started goes into $tmp/shell_times, for the figure as this
# script once measured it.
key() { now_us >> "$tmp/shell_times"; "$tmp/key_at" "$@"; }

"$tmp/rec_at" "$tmp/own.raw" "$tmp/own.times" & own_recorder=$!
pids+=("$own_recorder")
sleep 1
click1=$("$tmp/click_at")

/usr/bin/time -v -o "$tmp/time.txt" "$exe" --voice 2> "$tmp/wordpal.err" & wordpal=$!
pids+=("$wordpal")
until window=$(xdotool search --name '^WordPal$' 2> /dev/null); do sleep 0.05; done
xdotool windowfocus --sync "$window"
sleep 7; key space > /dev/null   # past the jingle and the title: the menu says entry 1
sleep 2.6
: > "$tmp/shell_times"
spoken=() replaced=() cut=()
for _ in $(seq "$runs"); do
  spoken+=("$(key space)")     # the next entry's name
  sleep 0.45
  replaced+=("$(key space)")   # and the next, cutting it mid-name
  sleep 0.45
  cut+=("$(key v alt)")        # the voice off mid-name
  sleep 0.3; key v alt > /dev/null  # and on again, silent until the next
  sleep 0.9  # within the 2 s the output stays open after the voice
done
sleep 1
# time(1) passes no SIGINT on: it goes to wordpal itself.
kill -INT "$(pgrep -P $wordpal)"; wait $wordpal || true
click2=$("$tmp/click_at")
finish_recording
kill -INT "$own_recorder"; wait "$own_recorder" || true

# The recording's own clock: sample index = offset + 48 per ms, the offset
# the median over its blocks (a block read late by the scheduler moves one
# block's figure, not the median).
own_offset=$(awk '{ printf "%.3f\n", $1 - $2 * 0.048 }' "$tmp/own.times" | median)
own_index_of() { echo "$own_offset + $1 * 0.048" | bc | cut -d. -f1; }

failed=0
# compare LABEL "CLICK-MS..." "OWN-MS...": the second's median, the per-key
# differences, and a failure when their median is over 10 ms.
compare() {
  local label=$1 a=$2 b=$3 diffs
  diffs=$(paste <(echo "$a") <(echo "$b") | awk '$1 != "none" && $2 != "none" { d = $1 - $2; print (d < 0 ? -d : d) }')
  # The median over the keys the first measurement counted (a figure above 0).
  echo "  the same keys on the recording's own clock: median $(paste <(echo "$a") <(echo "$b") | awk '$1 != "none" && $1 > 0 && $2 != "none" { print $2 }' | median) ms (all: $(echo "$b" | tr '\n' ' '))"
  echo "  difference per key: median $(echo "$diffs" | median) ms, largest $(echo "$diffs" | sort -n | tail -1) ms"
  if [ -z "$diffs" ] || [ "$(echo "$(echo "$diffs" | median) > 10" | bc)" = 1 ]; then
    echo "FAIL: $label: the two measurements differ by more than 10 ms"; failed=1
  fi
}

idx=() own=() shell=()
for t in "${spoken[@]}"; do idx+=("$(index_of "$t")"); own+=("$(own_index_of "$t")"); done
ms=$("$tmp/onsets" "$tmp/rec.raw" "${idx[@]}")
own_ms=$("$tmp/onsets" "$tmp/own.raw" "${own[@]}")
echo "Space at the menu to the entry's name, output open: median $(echo "$ms" | median) ms of ${#idx[@]} (all: $(echo "$ms" | tr '\n' ' '))"
compare "Space to the entry's name" "$ms" "$own_ms"
# The shell's clock read before the key's program started, as this script
# once measured every key: how much of the figure that was.
mapfile -t shell_times < "$tmp/shell_times"
for ((k = 0; k < ${#spoken[@]}; k++)); do shell+=("$(index_of "${shell_times[$((k * 4))]}")"); done
echo "  from the shell's clock before the key was sent (the old figure): median $("$tmp/onsets" "$tmp/rec.raw" "${shell[@]}" | median) ms"
for m in $ms; do
  if [ "$m" = none ] || [ "$(echo "$m > 1000" | bc)" = 1 ]; then echo "FAIL: a Space at the menu with no name heard within a second ($m ms)"; failed=1; fi
done
# The voice's own steps: from the first Space to the end of the run.
voice_from=$(index_of "${spoken[0]}") voice_to=$(index_of "$click2")
voice_to=$((voice_to - 24000))
own_from=$(own_index_of "${spoken[0]}") own_to=$(($(own_index_of "$click2") - 24000))
cuts() {  # label, quiet ms, key times...
  local label=$1 quiet=$2; shift 2
  local idx=() own=() out times steps largest own_times
  for t in "$@"; do idx+=("$(index_of "$t")"); own+=("$(own_index_of "$t")"); done
  out=$("$tmp/voice_cut" "$tmp/rec.raw" "$quiet" "$voice_from" "$voice_to" "${idx[@]}")
  times=$(echo "$out" | grep -v largest | awk '{print $1}')
  steps=$(echo "$out" | grep -v largest | awk '{print $2}')
  largest=$(echo "$out" | awk '/largest/ {print $2}')
  own_times=$("$tmp/voice_cut" "$tmp/own.raw" "$quiet" "$own_from" "$own_to" "${own[@]}" | grep -v largest | awk '{print $1}')
  # A figure of 0 or less: the voice was already quiet at the key (between
  # two words, or the name over), so nothing was cut; left out of the median.
  local sounding quiet_already
  sounding=$(echo "$times" | awk '$1 != "none" && $1 > 0')
  quiet_already=$(echo "$times" | awk '$1 != "none" && $1 <= 0' | wc -l)
  echo "$label: median $(echo "$sounding" | median) ms of $(echo "$sounding" | grep -c .) keys that cut a sounding voice, $quiet_already more at a quiet moment (all: $(echo "$times" | tr '\n' ' '))"
  compare "$label" "$times" "$own_times"
  echo "  largest sample step at these cuts: $(echo "$steps" | sort -n | tail -1); the voice's own largest: $largest"
  for m in $times; do
    if [ "$m" = none ] || [ "$(echo "$m > 1000" | bc)" = 1 ]; then echo "FAIL: $label: not within a second ($m)"; failed=1; fi
  done
  for st in $steps; do
    if [ "$st" -gt "$largest" ]; then echo "FAIL: $label: a step of $st, above the voice's own $largest"; failed=1; fi
  done
}
cuts "Space during an utterance to the voice quiet for 3 ms" 3 "${replaced[@]}"
cuts "Alt-V to the voice silent" 150 "${cut[@]}"
echo "desktop peak memory with the voice on: $(awk -F': ' '/Maximum resident/ {print $2}' "$tmp/time.txt") KB"
grep -v '^$' "$tmp/wordpal.err" | sed 's/^/wordpal said: /' || true
exit "$failed"
