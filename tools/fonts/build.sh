#!/bin/bash
# Copies the bundled fonts of the text fallback chain from Debian's packages into assets/Fonts/ and
# writes assets/Fonts/OFL.txt. The chain itself is assets/Fonts/fonts.json (kept by hand); the CJK
# faces are too big to bundle (about 20 MB each) and are read from their system path at run time.
#
#   bash tools/fonts/build.sh           # copy (needs the packages of tools/fonts/packages.txt)
#   bash tools/fonts/build.sh --check   # exit 1 if a bundled file differs from the system copy
#
# The copies are byte-for-byte the packaged files, so the output is the same on every machine with
# the same package versions (fonts-noto-core 20201225-1, fonts-comfortaa 3.001-3 on Debian 12).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="$root/assets/Fonts"
noto=/usr/share/fonts/truetype/noto
comfortaa=/usr/share/fonts/truetype/comfortaa

# source path -> file name under assets/Fonts/
files=(
  "$noto/NotoSans-Regular.ttf"
  "$noto/NotoSans-Bold.ttf"
  "$noto/NotoSansArabic-Regular.ttf"
  "$noto/NotoSansArabic-Bold.ttf"
  "$noto/NotoSansThai-Regular.ttf"
  "$noto/NotoSansThai-Bold.ttf"
  "$noto/NotoSansDevanagari-Regular.ttf"
  "$noto/NotoSansDevanagari-Bold.ttf"
  "$comfortaa/Comfortaa-Bold.ttf"
)

missing=0
for f in "${files[@]}"; do
  if [ ! -f "$f" ]; then echo "missing $f (install: $(tr '\n' ' ' < "$here/packages.txt"))" >&2; missing=1; fi
done
[ "$missing" = 0 ] || exit 1

ofl() {
  cat <<'EOF'
Fonts in this folder, and the system fonts that assets/Fonts/fonts.json names:

Noto Sans, Noto Sans Arabic, Noto Sans Thai, Noto Sans Devanagari (Debian package fonts-noto-core),
Noto Sans CJK (Debian package fonts-noto-cjk, not bundled):
Copyright 2010, 2012-2020 Google Inc., 2015-2020 Google LLC.

Comfortaa (Debian package fonts-comfortaa):
Copyright 2011 The Comfortaa Project Authors (aajohan@gmail.com), with Reserved Font Name "Comfortaa".

These Font Software files are licensed under the SIL Open Font License, Version 1.1.
This license is copied below, and is also available with a FAQ at:
http://scripts.sil.org/OFL

EOF
  zcat /usr/share/doc/fonts-comfortaa/OFL.txt.gz | sed -n '/^-----/,$p'
}

status=0
if [ "${1:-}" = "--check" ]; then
  for f in "${files[@]}"; do
    cmp -s "$f" "$out/$(basename "$f")" || { echo "differs: assets/Fonts/$(basename "$f")"; status=1; }
  done
  ofl | cmp -s - "$out/OFL.txt" || { echo "differs: assets/Fonts/OFL.txt"; status=1; }
  [ "$status" = 0 ] && echo "bundled fonts up to date (${#files[@]} files)"
  exit "$status"
fi

mkdir -p "$out"
for f in "${files[@]}"; do
  size=$(stat -c %s "$f")
  if [ "$size" -gt 2097152 ]; then echo "refusing $f: $size bytes is over 2 MB" >&2; exit 1; fi
  cp "$f" "$out/$(basename "$f")"
  chmod 644 "$out/$(basename "$f")"
done
ofl > "$out/OFL.txt"
echo "copied ${#files[@]} fonts to assets/Fonts ($(du -cb "$out"/*.ttf | tail -1 | cut -f1) bytes)"
