#!/usr/bin/env bash
# Installs the Debian packages WordPal needs, by purpose, so that building
# never waits on a tool only the tests use:
#
#   scripts/install-deps.sh [build] [test] [fuzz] ...
#
#   build  compiler, CMake, SDL2, the Vorbis decoder, stb, libjpeg (pack-picture's photos), zlib, and the libraries the test and benchmark
#          programs are built with (`make run` builds everything)
#   test   the tools the tests drive: a virtual display, key injection, image
#          and sound measurement, the install test's checkers of the menu
#          entry, the AppStream metadata and the manual pages, and the voice
#          bank's decoder and speech recogniser
#   fuzz   clang and its fuzzing runtime
#   package  what `make package` builds the Debian package with
#          (dpkg-shlibdeps, dpkg-buildflags), and lintian to check it
#   voice  what scripts/voice/make-voice-bank.py makes the voice bank with:
#          festival, its CMU US SLT HTS voice, the Vorbis encoder and sox (the
#          build itself only packs the clips in data/voice); and espeak-ng, the
#          voice `wordpal-pic pack-speak` gives a pack in another language
#   art    what scripts/art draws the word pictures with: rsvg-convert (the
#          drawings themselves come from npm, as the scripts say)
#   web    Emscripten, for the page (`make web`)
#   webtest  the browser the page's test drives, Node.js and npm; then the
#          test's own npm packages (pinned in tests/web/package-lock.json)
#   style  the formatter, the naming check (`make tidy`) and the shell
#          scripts' check (`make shellcheck`)
#
# With no group it installs `build`. Safe to run again: it installs only what
# is missing. Not root: prints the one command to run, and stops.
set -euo pipefail

declare -A groups=(
  [build]="build-essential cmake pkg-config libsdl2-dev libpulse-dev libvorbis-dev libstb-dev libjpeg-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev"
  [test]="xvfb xauth xdotool x11-apps imagemagick sox pulseaudio pulseaudio-utils stress-ng desktop-file-utils appstream man-db libxtst-dev vorbis-tools pocketsphinx pocketsphinx-en-us"
  [fuzz]="clang libclang-rt-dev"
  [package]="dpkg-dev lintian"
  [voice]="festival festvox-us-slt-hts vorbis-tools sox espeak-ng"
  [art]="librsvg2-bin"
  [web]="emscripten"
  [webtest]="chromium nodejs"
  [style]="clang-format clang-tidy shellcheck"
)

wanted=("$@")
[ ${#wanted[@]} -eq 0 ] && wanted=(build)

packages=()
for group in "${wanted[@]}"; do
  if [ -z "${groups[$group]+set}" ]; then
    echo "install-deps: no group '$group' (groups: ${!groups[*]})" >&2
    exit 2
  fi
  read -r -a list <<<"${groups[$group]}"
  packages+=("${list[@]}")
done

missing=()
# Some Node.js packages bring npm with them; Debian's comes on its own.
for group in "${wanted[@]}"; do
  [ "$group" = webtest ] && ! command -v npm >/dev/null && missing+=(npm)
done
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# The browser test's npm packages, exactly as locked.
npm_packages() {
  local tests_web
  tests_web="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
  for group in "${wanted[@]}"; do
    # Again whenever the lock file has changed since the last install.
    if [ "$group" = webtest ] &&
       ! cmp -s "$tests_web/package-lock.json" "$tests_web/node_modules/.installed-lock.json"; then
      (cd "$tests_web" && npm ci --no-audit --no-fund &&
       cp package-lock.json node_modules/.installed-lock.json)
    fi
  done
}

if [ ${#missing[@]} -eq 0 ]; then
  npm_packages
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "WordPal needs these Debian packages. Run this, then try again:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
npm_packages
