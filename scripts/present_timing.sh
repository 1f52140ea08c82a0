#!/bin/sh
# Times the window's present under a private Xvfb: the scaler into the
# window's surface against SDL's software and OpenGL renderers with a
# streaming texture, at 1040x780 and 3840x2160, whole frames and bands.
# Usage: scripts/present_timing.sh [FRAMES]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
frames=${1:-40}
tmp=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$tmp"' EXIT
# shellcheck disable=SC2046  # sdl2-config's flags are separate words
c++ -O2 -std=c++20 -I"$here/src/hosts/sdl" "$here/scripts/present_timing.cpp" \
  "$here/src/hosts/sdl/sharp_scaler.cpp" "$here/src/hosts/sdl/window_layout.cpp" \
  $(sdl2-config --cflags --libs) -o "$tmp/present_timing"
display=:$((100 + $$ % 800))
Xvfb "$display" -screen 0 3840x2160x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
for size in "1040 780" "3840 2160"; do
  for way in surface software opengl; do
    DISPLAY=$display "$tmp/present_timing" "${size% *}" "${size#* }" $way "$frames" || echo "$way $size: failed"
  done
done
