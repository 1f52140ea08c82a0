#!/usr/bin/env bash
# Checks the Debian package the way a machine receives it: lintian (errors
# fail), `dpkg -i`, a scripted run of the installed program from /, `dpkg -r`,
# and nothing of it left behind. Needs root (it installs the package).
#   scripts/check-package.sh path/to/wordpal_VERSION_ARCH.deb
set -euo pipefail
deb=$(realpath "$1")

echo "== lintian $deb"
lintian --fail-on error --display-info "$deb"

if dpkg-query -W -f='${Status}' wordpal 2>/dev/null | grep -q 'install ok installed'; then
  echo "wordpal is installed already; remove it first (dpkg -r wordpal)" >&2
  exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

echo "== dpkg -i"
dpkg -i "$deb"
dpkg -L wordpal > "$tmp/files"
[ "$(command -v wordpal)" = /usr/bin/wordpal ]
wordpal --version

echo "== the installed program, run from /"
status=0
(cd / && printf 'pause 1000\nshot title\nspace\nshot menu\n' |
  wordpal --headless --script - --out "$tmp/run") || status=$?
[ "$status" -eq 3 ] || { echo "the run ended with status $status, not 3" >&2; exit 1; }
for f in title.png menu.png tones.txt trace.txt report.json; do [ -s "$tmp/run/$f" ]; done
# The package's program has no pictures of its own: every picture found on
# C: came from the installed picture disk.
grep -q ' open arrow.pic C found$' "$tmp/run/trace.txt"
if grep ' open ' "$tmp/run/trace.txt" | grep -v ' C found$'; then
  echo "pictures missing from the installed disk" >&2
  exit 1
fi

echo "== dpkg -r"
dpkg -r wordpal
if dpkg-query -W -f='${Status}' wordpal 2>/dev/null | grep -q 'install ok installed'; then
  echo "wordpal is still installed" >&2
  exit 1
fi
left=0
while read -r path; do
  # Shared folders (/usr, /usr/share/icons, ...) stay; the package's files and its own folders go.
  if [ -f "$path" ] || [ -L "$path" ]; then echo "left behind: $path" >&2; left=1; fi
done < "$tmp/files"
for dir in /usr/share/wordpal /usr/share/doc/wordpal; do
  [ ! -e "$dir" ] || { echo "left behind: $dir" >&2; left=1; }
done
[ "$left" -eq 0 ]
echo "package checked: installed, ran, removed without a trace"
