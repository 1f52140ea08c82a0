#!/usr/bin/env bash
# Takes the README's screenshots on the headless host (a fixed clock, so they
# come out the same every time) and scales them to the 4:3 shape of a PC
# monitor. Usage: scripts/make-screenshots.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$build/wordpal" --headless --clock 09:30:00.00 --out "$out" --script - <<'SCRIPT' || [ $? -eq 3 ]
shot title                  # the title screen, before its wait runs out
pause 6000 shot menu
enter space shot activity1 esc
enter shot activity2 esc
enter shot activity3 esc
enter shot activity4 enter
SCRIPT

mkdir -p docs/screens
for name in title menu activity1 activity2 activity3 activity4; do
  convert "$out/$name.png" -filter point -resize 640x480\! "docs/screens/$name.png"
done
echo "docs/screens/: title menu activity1 activity2 activity3 activity4"
