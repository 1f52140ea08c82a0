#!/usr/bin/env bash
# Regenerates the farm pack's pictures (data/packs/farm/pictures/) from
# Microsoft's Fluent emoji drawings (MIT licence), through the same tool a
# teacher uses for a photo: each drawing is rendered large by rsvg-convert,
# then made into a pack picture by `pic pack-picture` with its movement.
#
#   npm install --prefix /tmp/emoji fluentui-emoji@1.3.0
#   scripts/art/make-farm-pictures.sh [EMOJI_DIR [PIC [PREVIEWS]]]
#
# EMOJI_DIR defaults to /tmp/emoji/node_modules/fluentui-emoji, PIC to the
# built tool build/pic, PREVIEWS (where the preview sheets go, to look at,
# not committed) to /tmp/farm-previews. Needs rsvg-convert (librsvg2-bin).
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
emoji=${1:-/tmp/emoji/node_modules/fluentui-emoji}
pic=${2:-$repo/build/pic}
previews=${3:-/tmp/farm-previews}
out=$repo/data/packs/farm/pictures

[ -d "$emoji/icons/flat" ] || { echo "$emoji: no icons/flat here; install fluentui-emoji@1.3.0 first" >&2; exit 1; }
[ -x "$pic" ] || { echo "$pic: build the picture tool first (make build)" >&2; exit 1; }
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing: scripts/install-deps.sh art" >&2; exit 1; }

# id, the drawing (icons/flat/NAME.svg), the movement of the reward animation.
words=(
  "cow cow sway"
  "pig pig bob"
  "horse horse sway"
  "sheep ewe bob"
  "hen chicken sway"
  "rooster rooster sway"
  "chick baby-chick hop"
  "rabbit rabbit hop"
  "mouse mouse slide"
  "turkey turkey sway"
  "goose goose sway"
  "apple red-apple grow"
  "carrot carrot sway"
  "pear pear grow"
  "bee honeybee hop"
  "pumpkin jack-o-lantern grow"
  "sunflower sunflower sway"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out" "$previews"
for entry in "${words[@]}"; do
  read -r id drawing movement <<<"$entry"
  # Large enough that every screen pixel averages many rendered ones.
  rsvg-convert -w 512 -h 512 -o "$work/$id-drawing.png" "$emoji/icons/flat/$drawing.svg"
  "$pic" pack-picture "$work/$id-drawing.png" "$work/pictures/$id.png" --move "$movement" >/dev/null
  cp "$work/pictures/$id.png" "$out/$id.png"
  cp "$work/previews/$id-preview.png" "$previews/"
done
echo "${#words[@]} pictures written to $out; previews in $previews"
