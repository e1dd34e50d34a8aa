#!/usr/bin/env bash
# Makes the game's sounds with sox: short effects as WAV, the level music and ambience as OGG
# loops. The results are committed; run again only to change them.
#   tools/make_sounds.sh            writes assets/Sounds/
set -euo pipefail
if ! command -v sox >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends sox libsox-fmt-base
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/assets/Sounds"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# -R in every call: the same noise and dither each run, so a run remakes the committed files.
export SOX_OPTS="-R"
rate=22050
fx() { sox -n -r "$rate" -c 1 -b 16 "$@"; }

# One note: note FILE SECONDS FREQ [WAVE] — a plucked envelope so that notes do not click.
note() {
  local file=$1 len=$2 freq=$3 wave=${4:-sine}
  fx "$file" synth "$len" "$wave" "$freq" fade q 0.005 "$len" "$(echo "$len * 0.7" | bc -l)"
}

# Several notes one after another: seq FILE SECONDS FREQ...
seq_notes() {
  local file=$1 len=$2
  shift 2
  local parts=()
  local i=0
  for f in "$@"; do
    note "$work/seq_$i.wav" "$len" "$f" "${SEQ_WAVE:-sine}"
    parts+=("$work/seq_$i.wav")
    i=$((i + 1))
  done
  sox "${parts[@]}" "$file"
}

# ---- interface ----
fx "$out/ui_click.wav" synth 0.035 sine 1800 fade q 0.002 0.035 0.03 gain -4
note "$work/nmt_a.wav" 0.06 1320 triangle
sox "$work/nmt_a.wav" "$out/nmt_select.wav" gain -3

# ---- quiz ----
seq_notes "$work/open.wav" 0.09 523.25 659.25 783.99
sox "$work/open.wav" "$out/quiz_open.wav" gain -6 reverb 20
SEQ_WAVE=square seq_notes "$work/deny.wav" 0.18 196.00 146.83
sox "$work/deny.wav" "$out/quiz_deny.wav" lowpass 1500 gain -8
seq_notes "$work/reward.wav" 0.1 523.25 659.25 783.99 1046.5
sox "$work/reward.wav" "$out/quiz_reward.wav" gain -6 reverb 40
seq_notes "$work/correct.wav" 0.1 659.25 987.77
sox "$work/correct.wav" "$out/quiz_correct.wav" gain -3
SEQ_WAVE=sawtooth seq_notes "$work/wrong.wav" 0.14 220 207.65
sox "$work/wrong.wav" "$out/quiz_wrong.wav" lowpass 1200 gain -8
fx "$out/quiz_word_drag_start.wav" synth 0.05 sine 2200-2600 fade q 0.003 0.05 0.04 gain -8
fx "$out/quiz_word_drop_fail.wav" synth 0.16 triangle 700-300 fade q 0.005 0.16 0.1 gain -5
# Two takes of the drop, so the library's random choice can be heard.
fx "$out/quiz_drop_ok_1.wav" synth 0.08 sine 900-1300 fade q 0.003 0.08 0.06 gain -4
fx "$out/quiz_drop_ok_2.wav" synth 0.08 sine 1000-1450 fade q 0.003 0.08 0.06 gain -4

# ---- inventory and level ----
seq_notes "$work/received.wav" 0.07 784 1175
sox "$work/received.wav" "$out/inv_item_received.wav" gain -3
fx "$out/inv_merge.wav" synth 0.3 sine 400-1200 synth 0.3 sine amod 12 fade q 0.01 0.3 0.12 gain -4
fx "$work/chime_a.wav" synth 0.45 sine 880 fade q 0.005 0.45 0.4
fx "$work/chime_b.wav" synth 0.45 sine 1320 fade q 0.005 0.45 0.4
sox -m "$work/chime_a.wav" "$work/chime_b.wav" "$out/inv_get.wav" gain -2
seq_notes "$work/fanfare_a.wav" 0.14 523.25 659.25 783.99 1046.5 783.99
note "$work/fanfare_b.wav" 0.6 1046.5
sox "$work/fanfare_a.wav" "$work/fanfare_b.wav" "$work/fanfare.wav"
sox "$work/fanfare.wav" "$out/level_complete.wav" gain -6 reverb 50
# A soft footstep on grass: a short thump of filtered noise.
fx "$work/step.wav" synth 0.07 brownnoise fade q 0.003 0.07 0.06 lowpass 600 gain -n -9
sox "$work/step.wav" "$out/player_step.wav"

# ---- level music: a slow four-chord loop with an arpeggio over it (8 s) ----
chords=("261.63 329.63 392.00" "220.00 261.63 329.63" "174.61 220.00 261.63" "196.00 246.94 293.66")
parts=()
i=0
for chord in "${chords[@]}"; do
  read -r a b c <<<"$chord"
  sox -n -r "$rate" -c 1 -b 16 "$work/pad_$i.wav" synth 2 sine "$a" sine "$b" sine "$c" \
    remix - fade q 0.2 2 0.3 gain -14
  SEQ_WAVE=triangle seq_notes "$work/arp_$i.wav" 0.25 "$(echo "$a*2" | bc -l)" \
    "$(echo "$b*2" | bc -l)" "$(echo "$c*2" | bc -l)" "$(echo "$b*2" | bc -l)" \
    "$(echo "$a*2" | bc -l)" "$(echo "$b*2" | bc -l)" "$(echo "$c*2" | bc -l)" \
    "$(echo "$a*4" | bc -l)"
  sox -m "$work/pad_$i.wav" "$work/arp_$i.wav" "$work/bar_$i.wav"
  parts+=("$work/bar_$i.wav")
  i=$((i + 1))
done
sox "${parts[@]}" -c 2 "$work/music.wav" gain -n -3
sox "$work/music.wav" -C 3 "$out/music_level.ogg"

# ---- ambience: wind through trees, a soft noise that swells slowly (8 s) ----
sox -n -r "$rate" -c 2 -b 16 "$work/wind.wav" synth 8 brownnoise synth 8 pinknoise mix \
  lowpass 900 tremolo 0.25 40 gain -n -12
sox "$work/wind.wav" -C 3 "$out/ambience_forest.ogg"

# ---- loops of the river bank and the home screen: 24 s, mono ----
# A loop: eight bars of a pad under an arpeggio, 3 s a bar. loop FILE WAVE ROOTS... (each root
# a chord "a b c" in Hz)
loop() {
  local file=$1 wave=$2
  shift 2
  local parts=() i=0
  for chord in "$@"; do
    read -r a b c <<<"$chord"
    sox -n -r "$rate" -c 1 -b 16 "$work/lpad_$i.wav" synth 3 sine "$a" sine "$b" sine "$c" \
      remix - fade q 0.3 3 0.4 gain -16
    SEQ_WAVE=$wave seq_notes "$work/larp_$i.wav" 0.5 "$(echo "$a*2" | bc -l)" \
      "$(echo "$c*2" | bc -l)" "$(echo "$b*2" | bc -l)" "$(echo "$c*2" | bc -l)" \
      "$(echo "$a*4" | bc -l)" "$(echo "$c*2" | bc -l)"
    sox -m "$work/lpad_$i.wav" "$work/larp_$i.wav" "$work/lbar_$i.wav"
    parts+=("$work/lbar_$i.wav")
    i=$((i + 1))
  done
  sox "${parts[@]}" "$work/loop.wav" gain -n -4
  sox "$work/loop.wav" -C 3 "$file"
}
# The river: a slow, rocking tune in D major.
loop "$out/music_river.ogg" sine "146.83 185.00 220.00" "196.00 246.94 293.66" \
  "220.00 277.18 329.63" "146.83 185.00 220.00" "123.47 146.83 185.00" "196.00 246.94 293.66" \
  "220.00 277.18 329.63" "146.83 185.00 220.00"
# Home: calm and bright, in F major.
loop "$out/music_home.ogg" triangle "174.61 220.00 261.63" "233.08 293.66 349.23" \
  "261.63 329.63 392.00" "174.61 220.00 261.63" "146.83 174.61 220.00" "233.08 293.66 349.23" \
  "261.63 329.63 392.00" "174.61 220.00 261.63"
# The river's ambience: running water, a band of noise that ripples, under a soft breeze.
sox -n -r "$rate" -c 1 -b 16 "$work/water.wav" synth 24 pinknoise band 700 500 \
  tremolo 3.1 35 tremolo 0.2 30 gain -n -14
sox -n -r "$rate" -c 1 -b 16 "$work/breeze.wav" synth 24 brownnoise lowpass 500 \
  tremolo 0.125 50 gain -n -20
sox -m "$work/water.wav" "$work/breeze.wav" "$work/river.wav" fade q 0.5 24 0.5 gain -n -10
sox "$work/river.wav" -C 3 "$out/ambience_river.ogg"
# The bridge is built: three knocks of a hammer on wood, then a rising chime.
fx "$work/knock.wav" synth 0.09 brownnoise synth 0.09 sine mix 180 fade q 0.002 0.09 0.08 \
  lowpass 1400 gain -n -4
fx "$work/rest.wav" trim 0 0.07
sox "$work/knock.wav" "$work/rest.wav" "$work/knock.wav" "$work/rest.wav" "$work/knock.wav" \
  "$work/rest.wav" "$work/knocks.wav"
seq_notes "$work/rise.wav" 0.09 587.33 739.99 880.00 1174.66
sox "$work/knocks.wav" "$work/rise.wav" "$work/bridge.wav" reverb 25
sox "$work/bridge.wav" "$out/bridge_build.wav" gain -n -4

ls -l "$out"
