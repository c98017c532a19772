#!/bin/bash
# Makes every sound of the game with sox and encodes it as Ogg Vorbis (quality 3) under
# assets/Sounds/. Everything is synthesised here (tones with envelopes, plucked strings, filtered noise):
# no third-party recording is used.
#
#   bash tools/sounds/build.sh            # writes assets/Sounds/*.ogg
#   bash tools/sounds/build.sh --check    # builds into a temporary folder, exits 1 if a file differs
#
# Needs sox, libsox-fmt-all, vorbis-tools (oggenc). Output is byte-for-byte repeatable on the same
# versions: sox runs with -R (fixed random seed for noise and dither) and oggenc with a fixed serial.
# Loudness, measured K-weighted (see kpk): every effect and jingle is scaled so that its loudest 50 ms
# sits at -16 dBFS, the music so that its whole-file RMS sits at -20 dBFS (it also plays
# at 0.3 volume); no file peaks above -1.5 dBFS before encoding (a transient-heavy sound
# whose peak reaches that first stays a little below its target; the report shows it).
# The music loop is rendered three times through the reverb and the middle copy is kept, so its start
# already holds the tail of its own end: it loops without a click or a gap.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
dest="$root/assets/Sounds"
check=0
if [ "${1:-}" = "--check" ]; then check=1; fi

SR=44100
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="$work/out"; mkdir -p "$out"
if [ "$check" = 0 ]; then mkdir -p "$dest"; fi

S() { sox -R -V1 "$@"; }
# syn CHANNELS FILE EFFECTS... : synthesise into a 32-bit float mono file (several channels are mixed).
syn() {
  local ch=$1 f=$2; shift 2
  if [ "$ch" = 1 ]; then
    S -r $SR -c 1 -n -e floating-point -b 32 "$f" "$@"
  else
    S -r $SR -c "$ch" -n -e floating-point -b 32 "$work/_multi.wav" "$@"
    S "$work/_multi.wav" -e floating-point -b 32 "$f" remix -
  fi
}
# delay FILE SECONDS -> a pipe source for sox -m
delayed() { echo "|sox -R -V1 $1 -p pad $2"; }
mix() { # mix OUT IN... (inputs may be pipes); each input at 1/N so that the sum cannot clip
  local o=$1; shift
  local args=() v
  v=$(awk -v n=$# 'BEGIN { printf "%.4f", 1 / n }')
  for i in "$@"; do args+=(-v "$v" "$i"); done
  S -m "${args[@]}" -e floating-point -b 32 "$o"
}
lvl() { sox "$1" -n stats 2>&1 | awk -v k="$2" 'index($0, k) == 1 { print $4 }'; }
# kpk FILE : loudness of the loudest 50 ms of a sound, in dBFS: RMS over windows of 2205 samples
# (hop 1102), measured through an approximation of the K-weighting of ITU-R BS.1770 (38 Hz highpass,
# +4 dB shelf above 1.7 kHz) so that bright and dull sounds compare fairly
kpk() {
  sox "$1" -t dat - remix - gain -6 highpass 38 treble 4 1681 | awk '
    /^;/ { next }
    { x[n++] = $2 * $2 }
    END {
      w = 2205; h = 1102; best = 0
      for (s = 0; s < n; s += h) { e = 0; c = 0; for (i = s; i < s + w && i < n; i++) { e += x[i]; c++ }
        if (c > 0 && e / w > best) best = e / w }
      if (best <= 0) print -120; else printf "%.2f", 10 * log(best) / log(10) + 6 }'
}
# krms FILE : whole-file RMS in dBFS through the same weighting (for the music)
krms() { sox "$1" -n gain -6 highpass 38 treble 4 1681 stats 2>&1 | awk 'index($0, "RMS lev dB") == 1 { printf "%.2f", $4 + 6 }'; }
# finish NAME SRC MODE TARGET : loudness, 16-bit, Ogg Vorbis q3 into the output folder
finish() {
  local name=$1 src=$2 mode=$3 target=$4
  local pk lvl gain
  pk=$(lvl "$src" "Pk lev dB")
  if [ "$mode" = rms ]; then lvl=$(krms "$src"); else lvl=$(kpk "$src"); fi
  gain=$(awk -v t="$target" -v l="$lvl" -v p="$pk" 'BEGIN { g = t - l; h = -1.5 - p; if (h < g) g = h; printf "%.2f", g }')
  S "$src" -b 16 "$work/$name.wav" gain "$gain"
  local serial
  serial=$(printf '%s' "$name" | cksum | cut -d' ' -f1)
  oggenc -Q -q 3 -s "$serial" -o "$out/$name.ogg" "$work/$name.wav" 2>/dev/null
}

# ---------------------------------------------------------------- instruments (mono, float)
# tone TYPE NOTE LEN GAIN FILE [EFFECTS...] : a single wave with a soft attack and a decaying tail
tone() {
  local type=$1 note=$2 len=$3 gain=$4 f=$5; shift 5
  syn 1 "$f" synth "$len" "$type" "$note" fade q 0.006 -0 "$(awk -v l="$len" 'BEGIN{print l*0.85}')" vol "$gain" "$@"
}

# Music-box bell with real overtones: sox gives each synth spec its own channel; the remix weights them.
mbell() { # mbell NOTE LEN GAIN FILE
  local note=$1 len=$2 gain=$3 f=$4
  local hz secs
  secs=$(awk -v l="$len" 'BEGIN { if (l ~ /s$/) printf "%.6f", substr(l, 1, length(l) - 1) / 44100; else print l }')
  hz=$(awk -v n="$note" 'BEGIN {
    split("C C# D D# E F F# G G# A A# B", nm, " ");
    name = substr(n, 1, length(n) - 1); oct = substr(n, length(n)) + 0;
    if (name ~ /b$/) { flat = 1; name = substr(name, 1, 1) } else flat = 0;
    for (i = 1; i <= 12; i++) if (nm[i] == name) idx = i - 1;
    semis = idx - flat + 12 * (oct + 1) - 69;
    printf "%.4f", 440 * exp(semis / 12 * log(2)) }')
  S -r $SR -c 3 -n -e floating-point -b 32 "$work/_m.wav" synth "$len" sine "$hz" sine "$(awk -v h="$hz" 'BEGIN{print h*2}')" sine "$(awk -v h="$hz" 'BEGIN{print h*3}')"
  S "$work/_m.wav" -e floating-point -b 32 "$f" remix 1v0.72,2v0.2,3v0.06 fade l 0.004 -0 "$(awk -v l="$secs" 'BEGIN{print l-0.004}')" vol "$gain"
}

# ---------------------------------------------------------------- short sounds
t="$work/t"; mkdir -p "$t"

# clickSound: a soft bubbly pop (rising sine sweep, 60 ms) with a tiny high tick on top
syn 1 "$t/c1.wav" synth 0.06 sine 420:1250 fade q 0.002 -0 0.05
syn 1 "$t/c2.wav" synth 0.02 sine 2600 fade q 0.001 -0 0.018 vol 0.25
mix "$t/click.wav" "$t/c1.wav" "$t/c2.wav"
finish clickSound "$t/click.wav" pk -16

# wrongAudioClip: a gentle "uh-oh", two soft triangle notes falling a minor third, lowpassed
tone triangle E4 0.15 0.8 "$t/w1.wav" lowpass 1800
tone triangle C#4 0.26 0.8 "$t/w2.wav" lowpass 1600
mix "$t/wrong.wav" "$t/w1.wav" "$(delayed "$t/w2.wav" 0.13)"
finish wrongAudioClip "$t/wrong.wav" pk -16

# stageCompleteAudioClip: a star flies to the bar; a quick rising bell arpeggio C6 E6 G6 C7
n=0; parts=()
for note in C6 E6 G6 C7; do
  mbell "$note" 0.42 0.7 "$t/s$n.wav"
  parts+=("$(delayed "$t/s$n.wav" "$(awk -v i=$n 'BEGIN{print i*0.065}')")"); n=$((n + 1))
done
mix "$t/stage.wav" "${parts[@]}"
S "$t/stage.wav" -e floating-point -b 32 "$t/stage2.wav" pad 0 1 reverb 30 50 40 100 0 -6 trim 0 0.66 fade t 0 0.66 0.08
finish stageCompleteAudioClip "$t/stage2.wav" pk -16

# changeSceneAudioClip: an airy whoosh, pink noise swelling and fading through a moving phaser
syn 1 "$t/wh.wav" synth 0.62 pinknoise fade h 0.3 -0 0.3 highpass 300 lowpass 3500 phaser 0.8 0.74 3 0.7 1.6 -t
finish changeSceneAudioClip "$t/wh.wav" pk -16

# timeOutAudioClip: five seconds left; a wooden tick-tock, four hits
syn 1 "$t/tk1.wav" synth 0.05 sine 1320 fade q 0.001 -0 0.045 vol 0.8
syn 1 "$t/tk2.wav" synth 0.05 sine 990 fade q 0.001 -0 0.045 vol 0.8
syn 1 "$t/tkn.wav" synth 0.012 whitenoise fade q 0.0005 -0 0.011 bandpass 3000 1.2q vol 0.6
mix "$t/tick.wav" "$t/tk1.wav" "$t/tkn.wav"
mix "$t/tock.wav" "$t/tk2.wav" "$t/tkn.wav"
mix "$t/timeout.wav" "$t/tick.wav" "$(delayed "$t/tock.wav" 0.22)" "$(delayed "$t/tick.wav" 0.44)" "$(delayed "$t/tock.wav" 0.66)"
S "$t/timeout.wav" -e floating-point -b 32 "$t/timeout2.wav" pad 0 0.2 reverb 20 60 20 100 0 -10
finish timeOutAudioClip "$t/timeout2.wav" pk -16

# levelLockAudioClip: a soft wooden clunk, a low thump and a short latch click
syn 1 "$t/l1.wav" synth 0.16 sine 190:110 fade q 0.002 -0 0.15
syn 1 "$t/l2.wav" synth 0.03 whitenoise fade q 0.001 -0 0.028 bandpass 1800 2q vol 0.5
syn 1 "$t/l3.wav" synth 0.06 sine 660 fade q 0.001 -0 0.055 vol 0.3
mix "$t/lock.wav" "$t/l1.wav" "$t/l2.wav" "$(delayed "$t/l3.wav" 0.07)" "$(delayed "$t/l2.wav" 0.07)"
finish levelLockAudioClip "$t/lock.wav" pk -16

# stickerEffectAudioClip1: the sticker peels off its backing; a papery rising hiss with a fine crackle
syn 1 "$t/p1.wav" synth 0.5 pinknoise fade t 0.25 -0 0.22 highpass 1400 lowpass 7500 tremolo 38 55
syn 1 "$t/p2.wav" synth 0.5 whitenoise fade t 0.3 -0 0.15 bandpass 4000 1q tremolo 90 80 vol 0.3
mix "$t/peel0.wav" "$t/p1.wav" "$t/p2.wav"
S "$t/peel0.wav" -e floating-point -b 32 "$t/peel.wav" lowpass 8000 lowpass 8000
finish stickerEffectAudioClip1 "$t/peel.wav" pk -16

# stickerEffectAudioClip2: the sticker lands; a soft "thup" and a bright little chime (G6 over C6)
syn 1 "$t/st1.wav" synth 0.09 sine 320:140 fade q 0.004 -0 0.085 vol 0.45
mbell C6 0.34 0.6 "$t/st2.wav"
mbell G6 0.30 0.35 "$t/st3.wav"
mix "$t/stick.wav" "$t/st1.wav" "$(delayed "$t/st2.wav" 0.03)" "$(delayed "$t/st3.wav" 0.08)"
finish stickerEffectAudioClip2 "$t/stick.wav" pk -16

# winFireworkAudioClip: a rising whistle, then a soft burst with crackles
syn 1 "$t/f1.wav" synth 0.32 sine 700:1900 fade q 0.05 -0 0.06 vol 0.18
syn 1 "$t/f2.wav" synth 0.6 brownnoise vol 0.5 fade q 0.004 -0 0.58 highpass 90 lowpass 2200
syn 1 "$t/f3.wav" synth 0.45 whitenoise vol 0.3 fade t 0.02 -0 0.4 highpass 3000 tremolo 23 95
mix "$t/fw.wav" "$t/f1.wav" "$(delayed "$t/f2.wav" 0.3)" "$(delayed "$t/f3.wav" 0.4)"
S "$t/fw.wav" -e floating-point -b 32 "$t/fw2.wav" pad 0 1 reverb 50 40 70 100 0 -4 trim 0 0.95 fade t 0 0.95 0.12
finish winFireworkAudioClip "$t/fw2.wav" pk -16

# rewardClip: the reward box; a sparkling major arpeggio C5 E5 G5 C6 E6 G6 with shimmer
n=0; parts=()
for note in C5 E5 G5 C6 E6 G6; do
  mbell "$note" 0.5 0.6 "$t/r$n.wav"
  parts+=("$(delayed "$t/r$n.wav" "$(awk -v i=$n 'BEGIN{print i*0.055}')")"); n=$((n + 1))
done
syn 1 "$t/rsh.wav" synth 0.5 whitenoise vol 0.08 highpass 7000 tremolo 14 90 fade h 0.1 -0 0.35
parts+=("$(delayed "$t/rsh.wav" 0.2)")
mix "$t/reward.wav" "${parts[@]}"
S "$t/reward.wav" -e floating-point -b 32 "$t/reward2.wav" pad 0 1 reverb 40 50 50 100 0 -6 trim 0 0.92 fade t 0 0.92 0.15
finish rewardClip "$t/reward2.wav" pk -16

# Fly / FlyOut (NameMusic): a short airy swoosh up, and the same reversed
syn 1 "$t/fl1.wav" synth 0.3 pinknoise fade h 0.2 -0 0.1 highpass 900 lowpass 6000 phaser 0.7 0.7 2 0.6 2 -t vol 0.9
syn 1 "$t/fl2.wav" synth 0.3 sine 500:1100 fade h 0.2 -0 0.1 vol 0.12
mix "$t/fly.wav" "$t/fl1.wav" "$t/fl2.wav"
finish Fly "$t/fly.wav" pk -16
S "$t/fly.wav" -e floating-point -b 32 "$t/flyout.wav" reverse
finish FlyOut "$t/flyout.wav" pk -16

# Idle (NameMusic): a faint twinkle, two high bells
mbell E6 0.45 0.5 "$t/i1.wav"
mbell B6 0.4 0.4 "$t/i2.wav"
mix "$t/idle.wav" "$t/i1.wav" "$(delayed "$t/i2.wav" 0.12)"
S "$t/idle.wav" -e floating-point -b 32 "$t/idle2.wav" pad 0 1 reverb 40 50 40 100 0 -6 trim 0 0.6 fade t 0 0.6 0.1
finish Idle "$t/idle2.wav" pk -16

# Beep (NameMusic): a short round beep
syn 1 "$t/beep.wav" synth 0.13 sine A5 fade q 0.008 -0 0.06
finish Beep "$t/beep.wav" pk -16

# ---------------------------------------------------------------- jingles
# winMusic: the win pop-up; an upward run into a warm C major chord
n=0; parts=()
for note in G4 C5 E5 G5; do
  mbell "$note" 0.3 0.6 "$t/wm$n.wav"
  parts+=("$(delayed "$t/wm$n.wav" "$(awk -v i=$n 'BEGIN{print i*0.11}')")"); n=$((n + 1))
done
for note in C5 E5 G5 C6; do
  mbell "$note" 1.5 0.45 "$t/wc$note.wav"
  parts+=("$(delayed "$t/wc$note.wav" 0.46)")
done
S -r $SR -c 3 -n -e floating-point -b 32 "$t/wpad3.wav" synth 1.6 triangle C4 triangle E4 triangle G4
S "$t/wpad3.wav" -e floating-point -b 32 "$t/wpad.wav" remix - lowpass 1400 fade h 0.08 -0 1.0 vol 0.35
parts+=("$(delayed "$t/wpad.wav" 0.46)")
syn 1 "$t/wsh.wav" synth 1.0 whitenoise vol 0.06 highpass 7500 tremolo 16 90 fade h 0.1 -0 0.8
parts+=("$(delayed "$t/wsh.wav" 0.5)")
mix "$t/win.wav" "${parts[@]}"
S "$t/win.wav" -e floating-point -b 32 "$t/win2.wav" pad 0 1 reverb 45 50 60 100 0 -5 trim 0 2.3 fade t 0 2.3 0.4
finish winMusic "$t/win2.wav" pk -16

# gameOverAudioClip: the loss pop-up; a soft falling line that settles on a gentle D minor chord
n=0; parts=()
for note in A4 G4 E4; do
  tone triangle "$note" 0.3 0.7 "$t/go$n.wav" lowpass 2000
  parts+=("$(delayed "$t/go$n.wav" "$(awk -v i=$n 'BEGIN{print i*0.24}')")"); n=$((n + 1))
done
S -r $SR -c 3 -n -e floating-point -b 32 "$t/gopad3.wav" synth 1.2 triangle D4 triangle F4 triangle A4
S "$t/gopad3.wav" -e floating-point -b 32 "$t/gopad.wav" remix - lowpass 1500 fade h 0.05 -0 0.9 vol 0.6
parts+=("$(delayed "$t/gopad.wav" 0.72)")
mbell D5 1.0 0.25 "$t/gob.wav"
parts+=("$(delayed "$t/gob.wav" 0.72)")
mix "$t/over.wav" "${parts[@]}"
S "$t/over.wav" -e floating-point -b 32 "$t/over2.wav" pad 0 1 reverb 45 60 60 100 0 -5 trim 0 2.0 fade t 0 2.0 0.35
finish gameOverAudioClip "$t/over2.wav" pk -16

# ---------------------------------------------------------------- music loop
# GameplayBGMusic: 16 bars of 4/4 at 90 beats a minute (42.67 s), C major, music box over plucked
# arpeggios, soft pad, round bass and a faint shaker. An eighth note is exactly 14700 samples.
m="$work/m"; mkdir -p "$m"
E=14700
chords=(C Am F G  C Em F G  Am F C G  F G C G)
declare -A pad=([C]="C4 E4 G4" [Am]="A3 C4 E4" [F]="F3 A3 C4" [G]="G3 B3 D4" [Em]="E3 G3 B3")
declare -A arp=([C]="C4 E4 G4 C5 E5" [Am]="A3 C4 E4 A4 C5" [F]="F3 A3 C4 F4 A4" [G]="G3 B3 D4 G4 B4" [Em]="E3 G3 B3 E4 G4")
declare -A bass=([C]="C3 G2" [Am]="A2 E2" [F]="F2 C3" [G]="G2 D3" [Em]="E2 B2")
pattern=(0 2 4 2 3 2 4 2)
melody="E5:3 D5:1 C5:2 E5:2  A5:4 G5:2 E5:2  F5:2 E5:2 C5:2 A4:2  D5:6 R:2
G5:3 E5:1 C5:2 G5:2  E5:2 G5:2 B5:3 A5:1  A5:3 G5:1 F5:2 A5:2  G5:6 R:2
C6:2 B5:2 A5:2 E5:2  F5:4 A5:2 C6:2  G5:3 E5:1 C5:2 E5:2  D5:4 B4:2 D5:2
A5:2 G5:2 F5:2 A5:2  G5:2 F5:2 D5:2 B4:2  C5:6 E5:2  D5:4 R:4"

declare -A made=()
note_file() { # note_file INSTRUMENT NOTE EIGHTHS -> path (made once)
  local ins=$1 note=$2 len=$3 key="$1_$2_$3" f
  f="$m/$key.wav"
  if [ -z "${made[$key]:-}" ]; then
    local samples=$((len * E)) secs
    secs=$(awk -v s=$samples 'BEGIN{printf "%.6f", s / 44100}')
    case "$ins" in
      rest)  syn 1 "$f" synth "${samples}s" sine 100 vol 0 ;;
      bell)  mbell "$note" "${samples}s" 0.55 "$f" ;;
      pluck) syn 1 "$f" synth "${samples}s" pluck "$note" fade q 0.003 -0 0.06 lowpass 3200 vol 0.32 ;;
      bass)
        S -r $SR -c 2 -n -e floating-point -b 32 "$m/_bass.wav" synth "${samples}s" sine "$note" triangle "$note"
        S "$m/_bass.wav" -e floating-point -b 32 "$f" remix 1v0.8,2v0.3 lowpass 600 fade q 0.01 -0 "$(awk -v s=$secs 'BEGIN{print s*0.8}')" vol 0.55 ;;
      pad)
        local a b c; read -r a b c <<<"$note"
        S -r $SR -c 3 -n -e floating-point -b 32 "$m/_pad.wav" synth "${samples}s" triangle "$a" triangle "$b" triangle "$c"
        S "$m/_pad.wav" -e floating-point -b 32 "$f" remix - lowpass 1100 fade h 0.35 -0 0.5 vol 0.22 ;;
      shaker) syn 1 "$f" synth 2205s whitenoise vol 0.05 fade q 0.001 -0 0.045 highpass 6500 pad 0 "$((samples - 2205))s" ;;
    esac
    made[$key]=1
  fi
  echo "$f"
}

trk_mel=(); trk_arp=(); trk_bass=(); trk_pad=(); trk_shk=()
for tok in $melody; do
  nn=${tok%%:*}; ll=${tok##*:}
  if [ "$nn" = R ]; then trk_mel+=("$(note_file rest - "$ll")"); else trk_mel+=("$(note_file bell "$nn" "$ll")"); fi
done
sh_hit="$(note_file shaker - 1)"; sh_rest="$(note_file rest - 1)"
for ch in "${chords[@]}"; do
  read -r -a tones <<<"${arp[$ch]}"
  for p in "${pattern[@]}"; do trk_arp+=("$(note_file pluck "${tones[$p]}" 1)"); done
  read -r b1 b2 <<<"${bass[$ch]}"
  trk_bass+=("$(note_file bass "$b1" 4)" "$(note_file bass "$b2" 4)")
  pn="${pad[$ch]}"
  trk_pad+=("$(note_file pad "$pn" 8)")
  for k in 0 1 2 3; do trk_shk+=("$sh_rest" "$sh_hit"); done
done
S "${trk_mel[@]}" "$m/mel.wav"
S "${trk_arp[@]}" "$m/arp.wav"
S "${trk_bass[@]}" "$m/bass.wav"
S "${trk_pad[@]}" "$m/pad.wav"
S "${trk_shk[@]}" "$m/shk.wav"
for f in mel arp bass pad shk; do
  got=$(soxi -s "$m/$f.wav")
  [ "$got" = $((128 * E)) ] || { echo "track $f has $got samples, expected $((128 * E))" >&2; exit 1; }
done
S -m -v 0.5 "$m/mel.wav" -v 0.5 "$m/arp.wav" -v 0.5 "$m/bass.wav" -v 0.5 "$m/pad.wav" -v 0.5 "$m/shk.wav" -e floating-point -b 32 "$m/loop.wav"
S "$m/loop.wav" "$m/loop.wav" "$m/loop.wav" -e floating-point -b 32 "$m/loop3.wav"
L=$((128 * E))
S "$m/loop3.wav" -e floating-point -b 32 "$m/wet.wav" remix 1 1 highpass 45 reverb 55 60 80 100 12 -3 lowpass 9000 trim "${L}s" "${L}s"
finish GameplayBGMusic "$m/wet.wav" rms -20

# ---------------------------------------------------------------- report and install
printf '%-28s %8s %8s %8s %8s\n' file seconds "peak dB" "loud dB" bytes
for f in "$out"/*.ogg; do
  sox "$f" "$work/_dec.wav"
  case "$f" in *BGMusic*) loud=$(krms "$work/_dec.wav");; *) loud=$(kpk "$work/_dec.wav");; esac
  printf '%-28s %8s %8s %8s %8s\n' "$(basename "$f")" "$(soxi -D "$f" | awk '{printf "%.3f", $1}')" \
    "$(lvl "$work/_dec.wav" "Pk lev dB")" "$loud" "$(wc -c < "$f")"
done
if [ "$check" = 1 ]; then
  status=0
  for f in "$out"/*.ogg; do
    cmp -s "$f" "$dest/$(basename "$f")" || { echo "differs: assets/Sounds/$(basename "$f")"; status=1; }
  done
  for f in "$dest"/*.ogg; do
    [ -e "$out/$(basename "$f")" ] || { echo "not made by the script: assets/Sounds/$(basename "$f")"; status=1; }
  done
  [ "$status" = 0 ] && echo "sounds up to date"
  exit "$status"
fi
cp "$out"/*.ogg "$dest/"
echo "wrote $(ls "$out" | wc -l) sounds to assets/Sounds"
