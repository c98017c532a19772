#!/usr/bin/env bash
# Renders the interface art: every tools/art/<Folder>/<name>.svg becomes
# assets/UI/<Folder>/<name>.png (rsvg-convert at the size the SVG states, the edge bleed, then
# optipng -o2). The bleed gives clear pixels at an edge their neighbours' colour, so scaled art
# gets no dark fringe; it is build/plivane-bleed (scripts/build makes it; PLIVANE_BLEED names another).
# The SVGs are drawn at their pixel size in the 1080x1920 reference layout; docs/art.md lists
# every PNG with its size, nine-slice border and use.
#
#   tools/art/build.sh            render everything
#   tools/art/build.sh --check    render into a scratch folder and compare with assets/UI
#                                 byte for byte (exit 1 on any difference)
#   tools/art/build.sh FILE.svg   render only the named sources
#
# Text (the logo and the praise words) is set in Comfortaa Bold from assets/Fonts through a
# private fontconfig file, so the result does not depend on the fonts of the machine.
# Needs: rsvg-convert (librsvg2-bin), optipng, build/plivane-bleed.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
bleed=${PLIVANE_BLEED:-$root/build/plivane-bleed}
[ -x "$bleed" ] || { echo "build.sh: $bleed is missing (scripts/build makes it)" >&2; exit 2; }
for tool in rsvg-convert optipng; do
  command -v "$tool" >/dev/null || { echo "build.sh: $tool is missing (apt-get install librsvg2-bin optipng)" >&2; exit 2; }
done

check=0
sources=()
for arg in "$@"; do
  case "$arg" in
    --check) check=1 ;;
    *.svg) sources+=("$(cd "$(dirname "$arg")" && pwd)/$(basename "$arg")") ;;
    *) echo "build.sh: unknown argument $arg" >&2; exit 2 ;;
  esac
done
if [ ${#sources[@]} -eq 0 ]; then
  while IFS= read -r f; do sources+=("$f"); done < <(find "$here" -mindepth 2 -maxdepth 2 -name '*.svg' | LC_ALL=C sort)
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
font=$root/assets/Fonts/Comfortaa-Bold.ttf
[ -f "$font" ] || { echo "build.sh: $font is missing" >&2; exit 2; }
mkdir -p "$scratch/fonts" "$scratch/fc-cache"
cp "$font" "$scratch/fonts/"
cat > "$scratch/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>$scratch/fonts</dir>
  <cachedir>$scratch/fc-cache</cachedir>
</fontconfig>
CONF
export FONTCONFIG_FILE=$scratch/fonts.conf

if [ $check -eq 1 ]; then out_root=$scratch/UI; else out_root=$root/assets/UI; fi
count=0
for svg in "${sources[@]}"; do
  folder=$(basename "$(dirname "$svg")")
  name=$(basename "$svg" .svg)
  mkdir -p "$out_root/$folder"
  out=$out_root/$folder/$name.png
  rsvg-convert --format=png "$svg" -o "$out.tmp"
  "$bleed" "$out.tmp" >/dev/null
  rm -f "$out"
  optipng -quiet -o2 -strip all "$out.tmp" -out "$out"
  rm -f "$out.tmp"
  count=$((count + 1))
done

if [ $check -eq 1 ]; then
  bad=0
  for svg in "${sources[@]}"; do
    rel=$(basename "$(dirname "$svg")")/$(basename "$svg" .svg).png
    if ! cmp -s "$out_root/$rel" "$root/assets/UI/$rel"; then echo "differs: assets/UI/$rel"; bad=1; fi
  done
  [ $bad -eq 0 ] && echo "build.sh --check: $count pictures match assets/UI"
  exit $bad
fi
echo "build.sh: $count pictures written to assets/UI"
