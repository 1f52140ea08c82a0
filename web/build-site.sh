#!/usr/bin/env bash
# Puts the page together: the program Emscripten built (wordpal.js,
# wordpal.wasm), from the native build the program's icon at the two sizes
# drawn for the web (192 and 512), a maskable icon, the voice bank when the
# native build made one, and the page's own files, into one folder that any
# static web host can serve as it is (every path relative). Written into
# index.html: the style sheet, the title screen as the headless host shows it
# (the page's start screen before the program has loaded) and the script that
# places the keys. web/seal-site.sh then names the build and writes
# its service worker.
#
#   web/build-site.sh BUILD_WEB_DIR NATIVE_BUILD_DIR OUT_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
from="$1"
native="$2"
out="$3"

page_files=(index.html manifest.webmanifest)
rm -rf "$out"
mkdir -p "$out"
for f in "${page_files[@]}"; do cp "$here/$f" "$out/$f"; done
# The page's script: page.js and the modules it imports, every .js here but
# the worker (written by seal-site.sh) and the layout (written into index.html).
for f in "$here"/*.js; do
  case "$(basename "$f")" in sw.js | layout.js) ;; *) cp "$f" "$out/" ;; esac
done
# Every module page.js imports is asked for at once, beside the program's
# files, rather than a round trip per level of imports (400 ms each on a slow
# link). Not the test hooks: a child's page never loads them.
preloads=""
for f in "$here"/*.js; do
  case "$(basename "$f")" in sw.js | layout.js | page.js | test-hooks.js) ;;
    *) preloads+="<link rel=\"modulepreload\" href=\"$(basename "$f")\">\n" ;;
  esac
done
grep -q '^<link rel="preload" href="wordpal.wasm"' "$out/index.html" ||
  { echo "web: index.html does not preload wordpal.wasm" >&2; exit 1; }
sed -i "/^<link rel=\"preload\" href=\"wordpal.wasm\"/a ${preloads%\\n}" "$out/index.html"
cp "$from/wordpal.js" "$from/wordpal.wasm" "$out/"
cp "$native/icons/wordpal-192.png" "$out/icon-192.png"
cp "$native/icons/wordpal-512.png" "$out/icon-512.png"
node "$here/maskable-icon.mjs" "$out/icon-512.png" "$out/icon-maskable.png"

# The title screen: the program's own, as it stands a second after the jingle.
# The script then runs out (status 3), which is all it is for.
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
printf 'pause 1000\nshot title\n' |
  "$native/wordpal" --headless --script - --out "$shots" >/dev/null 2>&1 || true
[ -f "$shots/title.png" ] || { echo "web: the native build did not show its title screen" >&2; exit 1; }

# Written into index.html: the style sheet, the title picture, drawn with the
# page's first paint, and the script that places the keys before it.
node "$here/inline-start.mjs" "$out/index.html" "$here/page.css" "$shots/title.png" "$here/layout.js"

if [ -f "$native/voice.pack" ]; then cp "$native/voice.pack" "$out/voice.pack"; fi

build=$(bash "$here/seal-site.sh" "$out")
echo "web: the page is in $out (build $build)"
