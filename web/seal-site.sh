#!/usr/bin/env bash
# Seals a folder of the page as one build: its build name (a hash of every
# file) goes into index.html, site.js and every module's imports, and the
# service worker is written from web/sw.js with the SHA-256 of each file,
# which it checks before it keeps one. Run again on a sealed folder whose files changed, it seals them
# as a new build (the browser test makes its second build so).
#
#   web/seal-site.sh SITE_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
site="$1"
cd "$site"

# The voice bank is fetched only when the voice is first turned on.
later=(voice.pack)
files=()
# shellcheck disable=SC2012  # the page's file names are plain words, in C order
for f in $(ls | LC_ALL=C sort); do
  [ "$f" = sw.js ] && continue
  [ -f "$f" ] || continue
  case " ${later[*]} " in *" $f "*) continue ;; esac
  files+=("$f")
done

# The files index.html names, which it asks for with the build's name
# (?build=), so that the worker answers with this build's copy.
tagged='((href|src)="(page\.css|[a-z0-9-]+\.js|wordpal\.wasm))'

# The page's modules import one another by the build's name too:
# `import ... './screen.js?build=NAME';` (a worker of another build that has
# taken over then still answers with this build's copy).
imported="^(import .*'\\./[a-z0-9-]+\\.js)(\\?build=[^']*)?'"

# A file's bytes with the build name left out, so that sealing again gives
# the same name for the same files.
unsealed() {
  case "$1" in
    index.html) sed -E -e 's/(name="wordpal-build" content=")[^"]*"/\1"/' -e "s/$tagged"'\?build=[^"]*"/\1"/g' "$1" ;;
    site.js) sed -E -e "s/^(export const BUILD = ')[^']*'/\1'/" -e 's/^(export const WASM_BYTES = )[0-9]*;/\10;/' "$1" ;;
    sw.js | wordpal.js) cat "$1" ;;
    *.js) sed -E -e "s#$imported#\1'#" "$1" ;;
    *) cat "$1" ;;
  esac
}
build=$(for f in "${files[@]}" "${later[@]}"; do
          if [ -f "$f" ]; then printf '%s ' "$f"; unsealed "$f" | sha256sum; fi
        done | sha256sum | cut -c1-12)
sed -i -E -e "s/(name=\"wordpal-build\" content=\")[^\"]*\"/\1$build\"/" \
    -e "s/$tagged(\\?build=[^\"]*)?\"/\1?build=$build\"/g" index.html
sed -i -E -e "s/^(export const BUILD = ')[^']*'/\1$build'/" \
    -e "s/^(export const WASM_BYTES = )[0-9]*;/\1$(wc -c <wordpal.wasm | tr -d ' ');/" site.js
for f in "${files[@]}"; do
  case "$f" in
    wordpal.js) ;;
    *.js) sed -i -E -e "s#$imported#\1?build=$build'#" "$f" ;;
  esac
done

entries() {
  local list=""
  for f in "$@"; do
    [ -f "$f" ] || continue
    list+="'$f': '$(sha256sum "$f" | cut -c1-64)', "
  done
  printf '%s' "${list%, }"
}
sed -e "s/@BUILD@/$build/" -e "s|@FILES@|$(entries "${files[@]}")|" \
    -e "s|@LATER@|$(entries "${later[@]}")|" "$here/sw.js" >sw.js
echo "$build"
