#!/usr/bin/env bash
# Measures key to sound: from the moment a key is injected (XTEST, through
# xdotool) to the first sample of the note it brings, as recorded from a
# private PulseAudio server's null sink under Xvfb. The recording's own delay
# is measured with clicks whose moment of being heard is known, and taken
# off. The key is `x` in the first activity, a key without a use there, which
# beeps: once after more than two seconds of quiet (the sound output closed)
# and once a second after the beep (still open). Figures only.
#   tests/desktop/key_to_sound.sh [path/to/wordpal] [runs]   (default 10)
# Extra environment for wordpal can be given, e.g. SDL_AUDIODRIVER=pulseaudio
# to measure SDL's own audio. KEEP_RECORDING=FILE keeps the recording.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "${1:-$here/../../build/wordpal}")
runs=${2:-10}
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$exe" "$runs"; fi
export SDL_VIDEODRIVER=x11
# shellcheck source-path=SCRIPTDIR source=private_pulse.sh
source "$here/private_pulse.sh"
start_recording_session "$here"
now_us() { date +%s%6N; }

click1=$("$tmp/click_at")

"$exe" 2> "$tmp/wordpal.err" & wordpal=$!
pids+=("$wordpal")
until window=$(xdotool search --name '^WordPal$' 2> /dev/null); do sleep 0.05; done
xdotool windowfocus --sync "$window"
sleep 7; xdotool key space   # past the jingle and the title
sleep 1.5; xdotool key Return  # the first activity
sleep 2
closed=() open=()
for _ in $(seq "$runs"); do
  sleep 3.5
  closed+=("$(now_us)"); xdotool key x
  sleep 1.2
  open+=("$(now_us)"); xdotool key x
done
sleep 1
kill -INT $wordpal; wait $wordpal || true
click2=$("$tmp/click_at")
finish_recording
echo "recording: the second click found ${c2} ms from where the first puts it (clock drift, taken out)"
for kind in closed open; do
  declare -n times=$kind
  idx=()
  for t in "${times[@]}"; do idx+=("$(index_of "$t")"); done
  ms=$("$tmp/onsets" "$tmp/rec.raw" "${idx[@]}")
  echo "key to sound, sound output $kind: median $(echo "$ms" | median) ms of ${#idx[@]} (all: $(echo "$ms" | tr '\n' ' '))"
done
