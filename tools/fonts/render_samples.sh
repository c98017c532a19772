#!/bin/bash
# Renders sample lines of every language file with the fonts of assets/Fonts/fonts.json, for a person
# to look at (missing-glyph boxes, broken shaping). Not part of the build; output goes to a folder.
#
#   bash tools/fonts/render_samples.sh [OUT_DIR]    # default /tmp/plivane-font-samples
#
# Per language: <lang>-label.png uses ImageMagick's label: with the language's primary font file only
# (no fallback, no shaping: right for Latin, Cyrillic and CJK, where one font covers every character);
# <lang>-pango.png uses Pango (HarfBuzz shaping) with the same family, as the game's shaped renderer
# will draw Arabic, Thai and Devanagari; display-<lang>.png is the rounded title face.
# sheet.png puts them all together.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${1:-/tmp/plivane-font-samples}"
mkdir -p "$out"
IM=/usr/bin/convert
# CJK faces are named by family: ImageMagick picks the face of the system collection
# /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc through fontconfig.

keys="s_level_complete s_tutorial_drag s_quit_level_question s_vip_member s_great s_no_thanks s_level_name_30"

sample() { # language -> the sample texts, one a line
  /usr/bin/python3 - "$root" "$1" $keys <<'EOF'
import json, sys
root, lang, keys = sys.argv[1], sys.argv[2], sys.argv[3:]
s = json.load(open(root + "/tools/lang/strings.json", encoding="utf-8"))
name = "Hindi" if lang == "Unknown" else lang
lines = [s[k][lang] for k in keys] + [s[name][lang] if name in s else "हिन्दी"]
print("\n".join(lines))
EOF
}

files=()
for lang in English Arabic Chinese French German Indonesian Italian Japanese Korean Portuguese Russian Spanish Thai Turkish Vietnamese Unknown; do
  text="$(sample "$lang")"
  case "$lang" in
    Arabic)   font="$root/assets/Fonts/NotoSansArabic-Regular.ttf"; family="Noto Sans Arabic";;
    Thai)     font="$root/assets/Fonts/NotoSansThai-Regular.ttf"; family="Noto Sans Thai";;
    Unknown)  font="$root/assets/Fonts/NotoSansDevanagari-Regular.ttf"; family="Noto Sans Devanagari";;
    Chinese)  font="Noto-Sans-CJK-SC"; family="Noto Sans CJK SC";;
    Japanese) font="Noto-Sans-CJK-JP"; family="Noto Sans CJK JP";;
    Korean)   font="Noto-Sans-CJK-KR"; family="Noto Sans CJK KR";;
    *)        font="$root/assets/Fonts/NotoSans-Regular.ttf"; family="Noto Sans";;
  esac
  $IM -background white -fill black -font "$font" -pointsize 26 label:"$lang (label:)
$text" "$out/$lang-label.png"
  esc="$(printf '%s' "$text" | sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g')"
  $IM -background white pango:"<span font_family=\"$family\" size=\"20000\">$lang (pango)
$esc</span>" "$out/$lang-pango.png"
  files+=("$out/$lang-label.png" "$out/$lang-pango.png")
  if /usr/bin/python3 -c "import json,sys; sys.exit(0 if sys.argv[1] in json.load(open(sys.argv[2]))['display']['languages'] else 1)" "$lang" "$root/assets/Fonts/fonts.json"; then
    $IM -background white -fill '#e0567a' -font "$root/assets/Fonts/Comfortaa-Bold.ttf" -pointsize 30 label:"$text" "$out/display-$lang.png"
    files+=("$out/display-$lang.png")
  fi
done
$IM "${files[@]}" -bordercolor '#dddddd' -border 2 -append "$out/sheet.png"
echo "wrote $out (${#files[@]} pictures, sheet.png)"
