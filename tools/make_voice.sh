#!/usr/bin/env bash
# Generates data/Zovivazi.wav, the voice file of spoken note names and signals:
# 16-bit PCM, mono, 22050 Hz. Every item sits inside its fixed millisecond
# range (the player addresses the file by these positions): it starts at the
# range's start (or just after an overlapping range before it), is trimmed of
# silence and, when too long, sped up without changing its pitch so that it
# ends before its range ends; silence fills the rest.
#
# Needs espeak-ng and sox. Run from anywhere: tools/make_voice.sh [output]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/../data/Zovivazi.wav}"
rate=22050
margin_ms=15   # silence kept before the end of each range
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for tool in espeak-ng sox soxi; do
  command -v "$tool" >/dev/null || { echo "make_voice: $tool is missing" >&2; exit 1; }
done

# sox in repeatable mode, no dither, our format.
SOX=(sox -R -D -V1)
FMT=(-r "$rate" -c 1 -b 16 -e signed-integer)

# --- Items: range start, range end, kind, content -----------------------------
# kind: a voice name for espeak-ng (fr, nl, en-gb), or "synth" for a signal
# made by the function named in the content. One line per distinct range; the
# letters A to F and the key signature serve French and Dutch alike, the rest,
# time signature and the signals every language. "Dô" keeps the French voice
# from reading "Do" as the English word.
items=$(cat <<'EOF'
361 1119 synth warning
1556 1988 fr Dô
2178 2559 fr Ré
2792 3110 fr Mi
3457 3690 fr Fa
3981 4402 fr Sol
4671 4997 fr La
5187 5579 fr Si
5948 6279 fr A
6535 6896 fr B
7097 7556 fr C
7795 8211 fr D
8477 8836 fr E
9081 9415 fr F
9678 10149 fr G
10352 10828 nl G
11137 11493 en-gb A
11725 12111 en-gb B
12252 12649 en-gb C
12823 13244 en-gb D
13456 13763 en-gb E
14048 14377 en-gb F
14637 15031 en-gb G
15000 16000 synth harpsichord
16956 17664 fr erreur au piano
17674 18366 nl speelfout
18366 19167 en-gb piano error
19460 19800 fr silence
20000 20296 fr mesure
20576 20875 fr armure
21171 21571 en-gb key
21701 22982 fr nouvelle piste
23110 24409 nl nieuw spoor
24543 25807 en-gb new track
25941 26479 fr fin
26602 27199 nl einde
27219 27757 en-gb the end
28158 28351 synth short
28351 28707 synth long_tail
28702 29070 synth second
29807 32105 fr Colonne trois : le temps jusqu'à la note suivante.
32569 34891 nl Kolom drie: de tijd tot de volgende noot.
35166 37792 en-gb Column three holds the time to the next note.
EOF
)

# --- Signals ---------------------------------------------------------------
# Each writes a mono file $1 in our format.
synth_warning() {  # a falling two-tone buzz: the bar does not add up
  "${SOX[@]}" -r "$rate" -c 1 -n "${FMT[@]}" "$work/w1.wav" synth 0.32 square 660 gain -14 fade q 0.01 0.32 0.03
  "${SOX[@]}" -r "$rate" -c 1 -n "${FMT[@]}" "$work/w2.wav" synth 0.36 square 440 gain -14 fade q 0.01 0.36 0.06
  "${SOX[@]}" -r "$rate" -c 1 -n "${FMT[@]}" "$work/w0.wav" trim 0 0.04
  "${SOX[@]}" "$work/w1.wav" "$work/w0.wav" "$work/w2.wav" "$1" lowpass 3000
}
synth_harpsichord() {  # a plucked fifth with a fast decay: a black key
  "${SOX[@]}" -r 44100 -c 2 -n -b 16 "$work/h.wav" synth 0.95 pluck E5 pluck B5 \
    remix - gain -9 highpass 250 fade q 0.002 0.95 0.7
  "${SOX[@]}" "$work/h.wav" "${FMT[@]}" "$1"
}
synth_short() {  # the short signal: a bright blip (a bar line)
  "${SOX[@]}" -r "$rate" -c 1 -n "${FMT[@]}" "$1" synth 0.17 sine 1320 gain -6 fade q 0.005 0.17 0.05
}
synth_long_tail() {  # the long signal continues the short one with a lower tone
  "${SOX[@]}" -r "$rate" -c 1 -n "${FMT[@]}" "$1" synth 0.32 sine 990 gain -6 fade q 0.01 0.32 0.12
}
synth_second() {  # the second signal: two quick blips (a staccato setting)
  "${SOX[@]}" -r "$rate" -c 1 -n "${FMT[@]}" "$work/s1.wav" synth 0.12 triangle 1760 gain -6 fade q 0.005 0.12 0.04
  "${SOX[@]}" -r "$rate" -c 1 -n "${FMT[@]}" "$work/s0.wav" trim 0 0.06
  "${SOX[@]}" "$work/s1.wav" "$work/s0.wav" "$work/s1.wav" "$1"
}

samples_of() { soxi -s "$1"; }
ms_to_samples() { echo $(( $1 * rate / 1000 )); }

# Speaks $2 with voice $1 into $3, trimmed of leading and trailing silence.
speak() {
  espeak-ng -v "$1" -s 165 -w "$work/raw.wav" "$2"
  "${SOX[@]}" "$work/raw.wav" "${FMT[@]}" "$3" \
    silence 1 0.005 0.4% reverse silence 1 0.005 0.4% reverse gain -n -3
}

# --- Assembly ----------------------------------------------------------------
parts=()
cursor=0      # samples written so far
prev_end=0    # end (ms) of the previous range
n=0
mapfile -t lines <<<"$items"
for ((i = 0; i < ${#lines[@]}; i++)); do
  read -r start end kind text <<<"${lines[i]}"
  next_start=999999999
  if ((i + 1 < ${#lines[@]})); then read -r next_start _ <<<"${lines[i + 1]}"; fi
  place=$(( start > prev_end ? start : prev_end ))
  limit=$(( (end < next_start ? end : next_start) - margin_ms ))
  ((limit > place)) || { echo "make_voice: no room for '$text' at $start" >&2; exit 1; }
  n=$((n + 1))
  item="$work/item$n.wav"
  if [[ $kind == synth ]]; then
    "synth_$text" "$item"
  else
    speak "$kind" "$text" "$item"
  fi
  room=$(ms_to_samples $((limit - place)))
  have=$(samples_of "$item")
  if ((have > room)); then
    # Speed up without changing the pitch, then cut any remainder.
    factor=$(awk -v h="$have" -v r="$room" 'BEGIN { printf "%.4f", h / r * 1.02 }')
    echo "make_voice: '$text' sped up by $factor to fit $start-$end"
    "${SOX[@]}" "$item" "$work/fit.wav" tempo -s "$factor" trim 0 "${room}s" fade q 0.003 -0 0.01
    mv "$work/fit.wav" "$item"
  fi
  "${SOX[@]}" "$item" "$work/faded.wav" fade q 0.003 -0 0.008
  mv "$work/faded.wav" "$item"
  gap=$(( $(ms_to_samples "$place") - cursor ))
  if ((gap > 0)); then
    "${SOX[@]}" -r "$rate" -c 1 -n "${FMT[@]}" "$work/gap$n.wav" trim 0 "${gap}s"
    parts+=("$work/gap$n.wav")
  fi
  parts+=("$item")
  cursor=$(( cursor + (gap > 0 ? gap : 0) + $(samples_of "$item") ))
  prev_end=$end
done
# A little silence after the last item.
"${SOX[@]}" -r "$rate" -c 1 -n "${FMT[@]}" "$work/tail.wav" trim 0 0.2
parts+=("$work/tail.wav")

"${SOX[@]}" "${parts[@]}" "${FMT[@]}" "$work/all.wav"
# A plain 44-byte header: no LIST chunk, no peak data.
"${SOX[@]}" "$work/all.wav" "${FMT[@]}" -t wav "$out"
echo "make_voice: wrote $out ($(soxi -d "$out"), $n items)"
