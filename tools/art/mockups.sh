#!/usr/bin/env bash
# Mock-ups of a gameplay HUD screen and of the win pop-up at the 1080x1920 reference size, composited
# from assets/UI with ImageMagick, to check the proportions of the interface art. Written to
# ${1:-/tmp/art-mockups}; not part of the game. Uses a background and a level picture if present.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
ui=$root/assets/UI
out=${1:-/tmp/art-mockups}
mkdir -p "$out"
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
font=$root/assets/Fonts/Comfortaa-Bold.ttf

# nine SRC L B R T W H OUT: stretch SRC to WxH keeping its nine-slice border.
nine() {
  local src=$1 l=$2 b=$3 r=$4 t=$5 W=$6 H=$7 o=$8 w h mw mh MW MH
  w=$(identify -format %w "$src"); h=$(identify -format %h "$src")
  mw=$((w - l - r)); mh=$((h - t - b)); MW=$((W - l - r)); MH=$((H - t - b))
  convert \
    \( "$src" -crop ${l}x${t}+0+0 +repage \
       \( "$src" -crop ${mw}x${t}+${l}+0 +repage -resize ${MW}x${t}\! \) \
       \( "$src" -crop ${r}x${t}+$((w - r))+0 +repage \) +append \) \
    \( \( "$src" -crop ${l}x${mh}+0+${t} +repage -resize ${l}x${MH}\! \) \
       \( "$src" -crop ${mw}x${mh}+${l}+${t} +repage -resize ${MW}x${MH}\! \) \
       \( "$src" -crop ${r}x${mh}+$((w - r))+${t} +repage -resize ${r}x${MH}\! \) +append \) \
    \( "$src" -crop ${l}x${b}+0+$((h - b)) +repage \
       \( "$src" -crop ${mw}x${b}+${l}+$((h - b)) +repage -resize ${MW}x${b}\! \) \
       \( "$src" -crop ${r}x${b}+$((w - r))+$((h - b)) +repage \) +append \) \
    -background none -append "$o"
}
# put IMG X Y: composite onto the current canvas file $canvas (top-left at X,Y)
put() { convert "$canvas" "$1" -geometry +$2+$3 -composite "$canvas"; }
# text X Y SIZE COLOUR STRING [RIM]: Comfortaa text, baseline-left at X,Y, with a rim of colour RIM
text() {
  convert "$canvas" -font "$font" -pointsize $3 -stroke "${6:-#FFFFFF}" -strokewidth 8 -fill "${6:-#FFFFFF}" -annotate +$1+$2 "$5" \
    -stroke none -fill "$4" -annotate +$1+$2 "$5" "$canvas"
}

# ---- gameplay HUD ----
canvas=$tmp/hud.png
bg=$root/assets/Background/background_1.png
if [ -f "$bg" ]; then convert "$bg" -resize 1080x1920\! "$canvas"; else convert -size 1080x1920 xc:'#BFE3F0' "$canvas"; fi
demo=$root/assets/Levels/Level_3/demo.png
if [ -f "$demo" ]; then convert "$demo" -resize 960x960 "$tmp/demo.png"; put "$tmp/demo.png" 60 430; fi
# top row: pause, title, timer
put "$ui/Common/button_round_secondary.png" 36 56
put "$ui/Icons/pause.png" 52 68
nine "$ui/HUD/title_plate.png" 60 56 60 52 380 112 "$tmp/title.png"; put "$tmp/title.png" 350 80
text 430 156 50 '#FFFFFF' 'Level 3' '#168278'
nine "$ui/HUD/timer_frame.png" 60 56 60 52 280 112 "$tmp/timer.png"; put "$tmp/timer.png" 770 80
convert "$ui/Icons/clock.png" -resize 120x120 "$tmp/clock.png"; put "$tmp/clock.png" 732 70
text 872 158 50 '#3D7BC4' '02:45'
# progress bar with stars at 30, 60 and 80 %
put "$ui/HUD/progress_frame.png" 220 230
convert "$ui/HUD/progress_fill.png" -crop 420x40+0+0 +repage "$tmp/fill.png"; put "$tmp/fill.png" 236 246
convert "$ui/HUD/star_full.png" -resize 96x96 "$tmp/sf.png"; convert "$ui/HUD/star_empty.png" -resize 96x96 "$tmp/se.png"
put "$tmp/sf.png" $((236 + 608 * 30 / 100 - 48)) 220; put "$tmp/sf.png" $((236 + 608 * 60 / 100 - 48)) 220
put "$tmp/se.png" $((236 + 608 * 80 / 100 - 48)) 220
# side buttons: more time, hint with its badge
put "$ui/Common/button_round_reward.png" 884 1330; put "$ui/Icons/time_add.png" 900 1342
put "$ui/Common/button_round_secondary.png" 884 1150; put "$ui/Icons/hint.png" 900 1162
put "$ui/Common/badge_count.png" 990 1140; text 1016 1194 40 '#FFFFFF' '3' '#C1352B'
# praise word, wrong mark, hint hand
convert "$ui/HUD/praise_great.png" -resize 70% "$tmp/praise.png"; put "$tmp/praise.png" 120 520
put "$ui/Gameplay/wrong_mark.png" 700 560
put "$ui/Gameplay/hint_hand.png" 300 1180
# strip with pieces, one lifted in the tweezers
put "$ui/HUD/strip_background.png" 0 1590
nine "$ui/HUD/title_plate.png" 60 56 60 52 220 112 "$tmp/count.png"; put "$tmp/count.png" 430 1560
text 478 1632 44 '#FFFFFF' '12/30' '#168278'
x=40
for s in crab bucket dolphin spiral_shell; do
  f=$root/assets/Levels/Level_3/${s}_outline.png
  [ -f "$f" ] || continue
  convert "$f" "${f%_outline.png}.png" -gravity center -composite -resize 230x230 "$tmp/p.png"
  put "$tmp/p.png" $x 1670; x=$((x + 270))
done
f=$root/assets/Levels/Level_3/sailboat_outline.png
if [ -f "$f" ]; then
  convert "$f" "${f%_outline.png}.png" -gravity center -composite -resize 300x300 "$tmp/lift.png"
  # tweezers tips (pivot 100,284 of 150x300) at the upper-left quarter of the lifted piece
  put "$ui/Gameplay/tweezers_back.png" $((560 + 75 - 100)) $((1080 + 75 - 284))
  put "$tmp/lift.png" 560 1080
  put "$ui/Gameplay/tweezers_front.png" $((560 + 75 - 100)) $((1080 + 75 - 284))
fi
cp "$canvas" "$out/hud.png"

# ---- win pop-up over the HUD ----
canvas=$tmp/win.png
convert "$out/hud.png" \( -size 1080x1920 xc:'#2A1608' -alpha set -channel A -evaluate set 60% +channel \) -composite "$canvas"
put "$ui/PopUps/rays.png" 140 180
# character assembled from its parts (frame origin at 340,250; scale 1)
cx=340; cy=250
for p in "shadow 70 446" "body 100 262" "arm_left 56 300" "arm_right 244 300" "head 56 50" "eyes_happy 120 140" "mouth_happy 155 218" "hat_party 170 -40"; do
  set -- $p; put "$ui/Characters/$1.png" $((cx + $2)) $((cy + $3))
done
nine "$ui/Common/panel_window.png" 88 96 88 84 900 820 "$tmp/panel.png"; put "$tmp/panel.png" 90 720
nine "$ui/Common/ribbon_header.png" 170 66 170 40 820 190 "$tmp/ribbon.png"; put "$tmp/ribbon.png" 130 660
text 345 756 60 '#FFFFFF' 'Well done!' '#D34E2E'
put "$ui/HUD/star_full.png" 300 880; put "$ui/HUD/star_full.png" 476 850; put "$ui/HUD/star_full.png" 652 880
text 330 1100 48 '#6B3E26' 'Level 3 complete'
put "$ui/Common/button_primary.png" 330 1210; text 460 1296 60 '#FFFFFF' 'Next' '#D34E2E'
put "$ui/Common/button_round_secondary.png" 140 1206; put "$ui/Icons/home.png" 156 1218
put "$ui/Common/button_round_secondary.png" 780 1206; put "$ui/Icons/replay.png" 796 1218
put "$ui/Common/button_close.png" 900 700
i=0
for c in coral teal gold pink blue green purple coral gold teal; do
  put "$ui/Particles/confetti_$c.png" $((80 + i * 97)) $((120 + (i * 137) % 400)); i=$((i + 1))
done
cp "$canvas" "$out/win_popup.png"

# ---- loading panel ----
canvas=$tmp/loading.png
cp "$ui/Loading/loading_background.png" "$canvas"
put "$ui/Loading/logo.png" 110 520
put "$ui/Loading/loading_bar_frame.png" 180 1400
convert "$ui/Loading/loading_bar_fill.png" -crop 440x48+0+0 +repage "$tmp/lfill.png"; put "$tmp/lfill.png" 196 1416
text 480 1550 56 '#FFFFFF' '64%'
cp "$canvas" "$out/loading.png"

# ---- the character assembled: idle, win, lose (frame origin at 0,60 of a 400x540 picture) ----
for pose in "idle eyes_open mouth_happy" "win eyes_happy mouth_happy hat_party" "lose eyes_sad mouth_sad tear"; do
  set -- $pose; name=$1; shift
  canvas=$tmp/char_$name.png; convert -size 400x540 xc:'#8A8A8A' "$canvas"
  for p in "shadow 70 446" "body 100 262" "arm_left 56 300" "arm_right 244 300" "head 56 50" \
           "eyes_open 120 140" "eyes_happy 120 140" "eyes_sad 120 140" "mouth_happy 155 218" "mouth_sad 155 218" \
           "tear 134 198" "hat_party 170 -40"; do
    set -- $p
    case " $pose shadow body arm_left arm_right head " in *" $1 "*) put "$ui/Characters/$1.png" $2 $(($3 + 60)) ;; esac
  done
done
convert "$tmp/char_idle.png" "$tmp/char_win.png" "$tmp/char_lose.png" +append "$out/characters.png"
echo "mock-ups in $out"
