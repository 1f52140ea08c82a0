#!/usr/bin/env bash
# Measures the desktop host under Xvfb: time to the window and to its first
# picture, CPU use while the jingle plays, during the title wait and at the
# menu, and peak memory. Figures only; nothing is asserted.
#   tests/desktop/measure.sh [path/to/wordpal]   (default: build/wordpal)
# Set SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/tmp/x.raw to measure SDL's
# audio writing to a file instead.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "${1:-$here/../../build/wordpal}")
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$exe"; fi
export SDL_VIDEODRIVER=x11
tmp=$(mktemp -d)
# The window as it starts for a new user: no remembered voice.
export XDG_CONFIG_HOME="$tmp/config"
# With PulseAudio installed the program plays to a private server of its own
# (never the developer's), so the figures include the sound;
# SDL_AUDIODRIVER=pulseaudio measures SDL's audio on that server instead.
# shellcheck source-path=SCRIPTDIR source=private_pulse.sh
source "$here/private_pulse.sh"
trap 'stop_private_pulse; rm -rf "$tmp"' EXIT
if command -v pulseaudio > /dev/null; then
  start_private_pulse "$tmp/pulse"
fi
cc -O2 "$here/first_frame.c" -o "$tmp/first_frame" -lX11
for _ in 1 2 3; do "$tmp/first_frame" "$exe" 2>/dev/null | head -1; done

# CPU time of every thread, in nanoseconds.
cpu() { local t=0 a; for f in /proc/"$1"/task/*/schedstat; do read -r a _ < "$f"; t=$((t + a)); done; echo "$t"; }
share() { echo "scale=2; ($2 - $1) / ($3 * 10000000)" | bc; }  # percent of one core over $3 s
"$exe" > /dev/null 2> "$tmp/err" &
pid=$!
until xdotool search --name '^WordPal$' > /dev/null 2>&1; do sleep 0.02; done
sleep 0.5; a=$(cpu $pid); sleep 4; b=$(cpu $pid)
echo "jingle: $(share "$a" "$b" 4)% of a core"
sleep 1.2; a=$(cpu $pid); sleep 3.5; b=$(cpu $pid)
echo "title wait: $(share "$a" "$b" 3.5)% of a core"
sleep 1.5; a=$(cpu $pid); sleep 10; b=$(cpu $pid)
echo "menu, 10 s: $(share "$a" "$b" 10)% of a core"
echo "peak memory: $(awk '/VmHWM/ {print $2, $3}' /proc/$pid/status)"
kill -INT $pid
wait $pid && echo "exit status 0"
