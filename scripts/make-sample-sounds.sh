#!/usr/bin/env bash
# Makes the sample sound effects under samples/sounds from nothing but tone generators:
# wav with sox, mp3 from a sox wav with lame, mid with scripts/make_sample_midi.py.
# The results are committed; run this again after changing a sound.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out="$top/samples/sounds"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wav=(-r 22050 -c 1 -b 16)

# A tone of LENGTH seconds at FREQUENCY with a bell-like decay.
tone() { sox -n "${wav[@]}" "$1" synth "$2" sine "$3" sine "$(( $3 * 2 ))" remix 1,2 fade 0.005 "$2" "$4" vol 0.6; }

# Route-setting chime: two falling notes (ピンポーン).
tone "$work/a.wav" 0.30 1319 0.28
tone "$work/b.wav" 0.70 1047 0.65
sox "$work/a.wav" "$work/b.wav" "$out/route-chime.wav"

# Key click: a few milliseconds of a soft square wave.
sox -n "${wav[@]}" "$out/key-click.wav" synth 0.035 square 1800 fade 0.002 0.035 0.03 vol 0.35

# Step chime: three rising notes.
tone "$work/c.wav" 0.16 784 0.15
tone "$work/d.wav" 0.16 988 0.15
tone "$work/e.wav" 0.45 1175 0.42
sox "$work/c.wav" "$work/d.wav" "$work/e.wav" "$out/step-chime.wav"

# Announcement chime as mp3: four notes, the classic attention signal.
tone "$work/f.wav" 0.28 659 0.26
tone "$work/g.wav" 0.28 831 0.26
tone "$work/h.wav" 0.28 988 0.26
tone "$work/i.wav" 0.70 1319 0.66
sox "$work/f.wav" "$work/g.wav" "$work/h.wav" "$work/i.wav" "$work/tape.wav"
lame --quiet -b 64 "$work/tape.wav" "$out/tape-chime.mp3"

# Terminus melody as MIDI.
python3 "$top/scripts/make_sample_midi.py" "$out/terminus.mid"

# Half a second of a steady tone, for checks of timing.
sox -n "${wav[@]}" "$out/tone-half-second.wav" synth 0.5 sine 440 vol 0.5
