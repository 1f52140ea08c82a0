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
# Figures, with sanity bounds only (a name heard within a second of each
# Space, a cut within a second, no step at a cut above the voice's own): the
# run fails when the voice is not heard at all or clicks. Status 77 when a
# tool it needs is missing (CTest's skip).
#   tests/desktop/voice_to_sound.sh [path/to/wordpal] [runs]   (default 8)
set -euo pipefail
for tool in xvfb-run xdotool pulseaudio pactl pacat parec cc bc; do
  command -v "$tool" > /dev/null || { echo "voice_to_sound.sh: $tool is missing" >&2; exit 77; }
done
[ -x /usr/bin/time ] || { echo "voice_to_sound.sh: /usr/bin/time is missing" >&2; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "${1:-$here/../../build/wordpal}")
runs=${2:-8}
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$exe" "$runs"; fi
export SDL_VIDEODRIVER=x11
# shellcheck source-path=SCRIPTDIR source=private_pulse.sh
source "$here/private_pulse.sh"
start_recording_session "$here"
cc -O2 "$here/voice_cut.c" -o "$tmp/voice_cut"
now_us() { date +%s%6N; }

click1=$("$tmp/click_at")

/usr/bin/time -v -o "$tmp/time.txt" "$exe" --voice 2> "$tmp/wordpal.err" & wordpal=$!
pids+=("$wordpal")
until window=$(xdotool search --name '^WordPal$' 2> /dev/null); do sleep 0.05; done
xdotool windowfocus --sync "$window"
sleep 7; xdotool key space   # past the jingle and the title: the menu says entry 1
sleep 2.6
spoken=() replaced=() cut=()
for _ in $(seq "$runs"); do
  spoken+=("$(now_us)"); xdotool key space   # the next entry's name
  sleep 0.45
  replaced+=("$(now_us)"); xdotool key space  # and the next, cutting it mid-name
  sleep 0.45
  cut+=("$(now_us)"); xdotool key alt+v       # the voice off mid-name
  sleep 0.3; xdotool key alt+v                # and on again, silent until the next
  sleep 0.9  # within the 2 s the output stays open after the voice
done
sleep 1
# time(1) passes no SIGINT on: it goes to wordpal itself.
kill -INT "$(pgrep -P $wordpal)"; wait $wordpal || true
click2=$("$tmp/click_at")
finish_recording
idx=(); for t in "${spoken[@]}"; do idx+=("$(index_of "$t")"); done
ms=$("$tmp/onsets" "$tmp/rec.raw" "${idx[@]}")
echo "Space at the menu to the entry's name, output open: median $(echo "$ms" | median) ms of ${#idx[@]} (all: $(echo "$ms" | tr '\n' ' '))"
failed=0
for m in $ms; do
  if [ "$m" = none ] || [ "$(echo "$m > 1000" | bc)" = 1 ]; then echo "FAIL: a Space at the menu with no name heard within a second ($m ms)"; failed=1; fi
done
# The voice's own steps: from the first Space to the end of the run.
voice_from=$(index_of "${spoken[0]}") voice_to=$(index_of "$click2")
voice_to=$((voice_to - 24000))
cuts() {  # label, quiet ms, key times...
  local label=$1 quiet=$2; shift 2
  local idx=() out times steps largest
  for t in "$@"; do idx+=("$(index_of "$t")"); done
  out=$("$tmp/voice_cut" "$tmp/rec.raw" "$quiet" "$voice_from" "$voice_to" "${idx[@]}")
  times=$(echo "$out" | grep -v largest | awk '{print $1}')
  steps=$(echo "$out" | grep -v largest | awk '{print $2}')
  largest=$(echo "$out" | awk '/largest/ {print $2}')
  echo "$label: median $(echo "$times" | median) ms (all: $(echo "$times" | tr '\n' ' '))"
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
