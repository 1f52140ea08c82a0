#!/usr/bin/env bash
# Installs a build tree into a temporary DESTDIR and checks what it installed.
#   check_install.sh BUILD_DIR SOURCE_DIR VERSION APP_ID
# Needs desktop-file-validate (desktop-file-utils), appstreamcli (appstream)
# and man (man-db).
set -euo pipefail
build=$(realpath "$1") source=$(realpath "$2") version=$3 app_id=$4

tmp=$(mktemp -d "$build/install-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
DESTDIR="$tmp/dest" cmake --install "$build" --prefix /usr > "$tmp/install.log"
root=$tmp/dest/usr

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The picture disk's names, from the manifest the build reads.
mapfile -t pictures < <(sed 's/#.*//' "$source/data/art/pictures.txt" | awk 'NF { print $1 }')
[ "${#pictures[@]}" -eq 55 ] || fail "the manifest lists ${#pictures[@]} pictures, not 55"

# Every file, and no other.
{
  printf '%s\n' bin/wordpal bin/wordpal-pic \
    "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
    share/man/man6/wordpal.6.gz share/man/man1/wordpal-pic.1.gz \
    share/doc/wordpal/README.md share/doc/wordpal/CREDITS.md share/doc/wordpal/copyright \
    share/wordpal/voice.pack
  [ -e "$build/packaging/changelog.Debian.gz" ] && echo share/doc/wordpal/changelog.Debian.gz
  for size in 16 32 48 64 128 256; do echo "share/icons/hicolor/${size}x${size}/apps/wordpal.png"; done
  for name in "${pictures[@]}"; do echo "share/wordpal/data/$name"; done
  # The word packs, every file of each folder of data/packs.
  (cd "$source/data/packs" && find . -type f ! -name '.*' -printf 'share/wordpal/packs/%P\n')
} | sort > "$tmp/expected"
(cd "$root" && find . -type f -printf '%P\n' | sort) > "$tmp/installed"
diff -u "$tmp/expected" "$tmp/installed" >&2 || fail "the installed files differ from the list above"

for name in "${pictures[@]}"; do
  cmp -s "$build/data/$name" "$root/share/wordpal/data/$name" || fail "$name differs from the one pic built"
done
cmp -s "$build/voice.pack" "$root/share/wordpal/voice.pack" || fail "voice.pack differs from the one the build packed"
for exe in wordpal wordpal-pic; do [ -x "$root/bin/$exe" ] || fail "bin/$exe is not executable"; done

# Icons: each of its size, the larger ones whole-number enlargements.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }
for size in 16 32 48 64 128 256; do
  got=$(png_size "$root/share/icons/hicolor/${size}x${size}/apps/wordpal.png")
  [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done
for size in 192 512; do
  [ "$(png_size "$build/icons/wordpal-$size.png")" = "${size}x${size}" ] || fail "no ${size}px icon for the web page"
done

# The programs themselves.
[ "$("$root/bin/wordpal" --version)" = "wordpal $version" ] || fail "wordpal --version"
"$root/bin/wordpal-pic" check "$root/share/wordpal/data" > /dev/null || fail "wordpal-pic check of the installed disk"
# A parent with only the installed program learns every clip's name and text
# from the installed voice, run from elsewhere.
(cd "$tmp" && "$root/bin/wordpal-pic" voice-list > "$tmp/voice-list.txt") || fail "wordpal-pic voice-list"
clips=$(grep -vc '^#' "$tmp/voice-list.txt" || true)
[ "$clips" -eq "$(grep -vc -e '^#' -e '^$' "$source/data/voice/manifest.txt")" ] ||
  fail "wordpal-pic voice-list lists $clips clips, not the manifest's"
grep -q "^word-candle	candle$" "$tmp/voice-list.txt" || fail "wordpal-pic voice-list has no word-candle"

# The installed program reads the installed disk, not its built-in copy: the
# menu's arrow replaced by the exit door shows on the menu, run from elsewhere.
cp "$root/share/wordpal/data/SALIDA.PIC" "$root/share/wordpal/data/ARROW.PIC"
mkdir -p "$tmp/elsewhere" "$tmp/changed-disk"
cp "$build/data/"* "$tmp/changed-disk/"
cp "$build/data/SALIDA.PIC" "$tmp/changed-disk/ARROW.PIC"
menu_shot() {  # DIR_TO_RUN_IN OUT WORDPAL [OPTIONS...]: the menu's video memory
  local dir=$1 out=$2 exe=$3
  shift 3
  local status=0
  (cd "$dir" && printf 'space\nshot menu\n' | "$exe" --headless --script - --out "$out" "$@" 2> /dev/null) || status=$?
  [ "$status" -eq 3 ] || fail "$exe $* ended with status $status, not 3 (script ran out)"
}
menu_shot "$tmp/elsewhere" "$tmp/installed-run" "$root/bin/wordpal"
menu_shot "$tmp" "$tmp/changed-run" "$build/wordpal" --data "$tmp/changed-disk"
menu_shot "$tmp" "$tmp/original-run" "$build/wordpal" --data "$build/data"
cmp -s "$tmp/installed-run/menu.bin" "$tmp/changed-run/menu.bin" ||
  fail "the installed program did not show the replaced picture"
if cmp -s "$tmp/changed-run/menu.bin" "$tmp/original-run/menu.bin"; then
  fail "the replacement picture looks like the original: the check proves nothing"
fi

# A picture folder that is incomplete or gone is named in one line, and the
# program still runs: without the arrow the folder is still the picture disk
# (any of its files marks it), and without the folder the program uses its
# built-in pictures, or none.
data="$root/share/wordpal/data"
picture_run() {  # OUT: a scripted run of the installed program from elsewhere; its stderr in OUT.err
  local status=0
  (cd "$tmp/elsewhere" && printf 'space\nshot menu\n' |
    "$root/bin/wordpal" --headless --script - --out "$1" 2> "$1.err") || status=$?
  [ "$status" -eq 3 ] || fail "the installed program ended with status $status, not 3, in $1"
}
stderr_is() {  # FILE EXPECTED-FIRST-LINE: the line, then the script's end, and nothing else
  local want
  want=$(printf '%s\nwordpal: the script ran out while the program waited for a key (exit status 3)' "$2")
  [ "$(cat "$1")" = "$want" ] || { cat "$1" >&2; fail "standard error is not: $2"; }
}
rm "$data/ARROW.PIC"
picture_run "$tmp/no-arrow-run"
stderr_is "$tmp/no-arrow-run.err" "wordpal: picture folder $data: ARROW.PIC is missing"
# (The logo is read before the arrow; once the arrow is missing the drive
# search moves on to A: and B:, as on a floppy-disk PC.)
grep -q ' open logo.dat C found$' "$tmp/no-arrow-run/trace.txt" ||
  fail "without its arrow the installed folder was not used"
mv "$data" "$tmp/data-away"
picture_run "$tmp/no-folder-run"
if grep -q '^WORDPAL_EMBED_PICTURES:BOOL=ON$' "$build/CMakeCache.txt"; then
  fallback="using the pictures built into the program"
else
  fallback="running without pictures"
fi
stderr_is "$tmp/no-folder-run.err" "wordpal: picture folder $data: No such file or directory; $fallback"
mv "$tmp/data-away" "$data"

# The menu entry and the metadata validate.
desktop-file-validate "$root/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/share/metainfo/$app_id.metainfo.xml" > "$tmp/appstream.log" 2>&1 ||
  { cat "$tmp/appstream.log" >&2; fail "appstreamcli validate"; }

# The manual pages render without a warning, and wordpal's names every option.
for page in man6/wordpal.6.gz man1/wordpal-pic.1.gz; do
  MANWIDTH=80 man --warnings -l "$root/share/man/$page" > "$tmp/page.txt" 2> "$tmp/page.err" || fail "man -l $page"
  [ -s "$tmp/page.err" ] && { cat "$tmp/page.err" >&2; fail "man -l $page warns"; }
  [ -s "$tmp/page.txt" ] || fail "man -l $page is empty"
done
MANWIDTH=80 man -l "$root/share/man/man6/wordpal.6.gz" > "$tmp/wordpal.txt" 2> /dev/null
for option in $("$root/bin/wordpal" --help | grep -o -- '^  --[a-z-]*'); do
  grep -q -- "$option" "$tmp/wordpal.txt" || fail "the manual page does not name $option"
done
for section in OPTIONS KEYS "EXIT STATUS" FILES; do
  grep -q "^$section" "$tmp/wordpal.txt" || fail "the manual page has no $section section"
done

[ "$failures" -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "installed tree checked: ${#pictures[@]} pictures, icons, menu entry, metadata, manual pages"
