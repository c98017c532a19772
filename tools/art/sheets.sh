#!/usr/bin/env bash
# Contact sheets of the rendered interface art, for looking at: one per folder of assets/UI,
# on a mid-grey and on a dark background, written to ${1:-/tmp/art-sheets}. Not committed.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-/tmp/art-sheets}
mkdir -p "$out"
for dir in "$root"/assets/UI/*/; do
  folder=$(basename "$dir")
  files=( "$dir"*.png )
  [ -e "${files[0]}" ] || continue
  for bg in "#8a8a8a:grey" "#1e1e28:dark"; do
    montage -label "%f\n%wx%h" "${files[@]}" -background "${bg%%:*}" -font DejaVu-Sans -fill white -pointsize 14 \
      -geometry '260x260>+12+12' -tile 6x "$out/${folder}_${bg##*:}.png"
  done
done
echo "sheets in $out"
