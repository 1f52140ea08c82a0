#!/usr/bin/env bash
# Puts the page together: the program Emscripten built (wordpal.js,
# wordpal.wasm) and the page's own files, into one folder that any static web
# host can serve as it is (every path relative). The service worker's cache is
# named after a hash of the other files, so each build replaces the last.
#
#   web/build-site.sh BUILD_WEB_DIR OUT_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
from="$1"
out="$2"

page_files=(index.html page.css page.js manifest.webmanifest icon-192.png icon-512.png)
rm -rf "$out"
mkdir -p "$out"
for f in "${page_files[@]}"; do cp "$here/$f" "$out/$f"; done
cp "$from/wordpal.js" "$from/wordpal.wasm" "$out/"

cached=(./ "${page_files[@]}" wordpal.js wordpal.wasm)
build=$(cd "$out" && cat "${page_files[@]}" wordpal.js wordpal.wasm | sha256sum | cut -c1-12)
list=$(printf "'%s', " "${cached[@]}")
sed -e "s/@BUILD@/$build/" -e "s|@FILES@|${list%, }|" "$here/sw.js" >"$out/sw.js"
echo "web: the page is in $out (build $build)"
