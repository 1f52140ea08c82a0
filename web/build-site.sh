#!/usr/bin/env bash
# Puts the page together: the program Emscripten built (wordpal.js,
# wordpal.wasm), the program's icon at the two sizes the native build draws
# for the web (192 and 512), and the page's own files, into one folder that
# any static web host can serve as it is (every path relative). The service worker's cache is
# named after a hash of the other files, so each build replaces the last.
#
#   web/build-site.sh BUILD_WEB_DIR ICONS_DIR OUT_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
from="$1"
icons="$2"
out="$3"

page_files=(index.html page.css page.js manifest.webmanifest)
rm -rf "$out"
mkdir -p "$out"
for f in "${page_files[@]}"; do cp "$here/$f" "$out/$f"; done
cp "$from/wordpal.js" "$from/wordpal.wasm" "$out/"
cp "$icons/wordpal-192.png" "$out/icon-192.png"
cp "$icons/wordpal-512.png" "$out/icon-512.png"

built=("${page_files[@]}" icon-192.png icon-512.png wordpal.js wordpal.wasm)
cached=(./ "${built[@]}")
build=$(cd "$out" && cat "${built[@]}" | sha256sum | cut -c1-12)
list=$(printf "'%s', " "${cached[@]}")
sed -e "s/@BUILD@/$build/" -e "s|@FILES@|${list%, }|" "$here/sw.js" >"$out/sw.js"
echo "web: the page is in $out (build $build)"
