#!/usr/bin/env bash
# Peak memory of the voice operations on a long recording: generates a stereo 44.1 kHz file of
# MINUTES minutes (40 unless told) of a sung vowel with pauses, runs each program of build/bench on
# it under /usr/bin/time and prints, per operation, its peak resident memory, the source's samples
# at the analysis rate (first channel, 22050 per second) and the peak as a multiple of them (in
# copies of 8-byte samples). The voice imitation uses the first minute as its target voice.
# Usage: scripts/bench-voice-memory.sh [BUILD_DIR] [MINUTES]
set -euo pipefail
build=${1:-build}
minutes=${2:-40}
for p in voice_analysis voice_transform voice_imitate clip_repair pitch_change; do
    [ -x "$build/bench/$p" ] || { echo "missing $build/bench/$p (build the bench programs)"; exit 1; }
done
[ -x /usr/bin/time ] || { echo "missing /usr/bin/time (Debian package time)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Ten seconds of a voice (a buzz of harmonics through three formant peaks, its pitch gliding, with
# a pause), repeated; the target is its first minute.
python3 - "$work/long.wav" "$work/target.wav" "$minutes" <<'PY'
import math, struct, sys, wave
rate, piece = 44100, 10
out = bytearray()
phase = 0.0
formants = [(700, 110), (1220, 120), (2600, 160)]
for i in range(rate * piece):
    t = i / rate
    voiced = (t % 5) < 4
    f0 = 120 + 40 * math.sin(2 * math.pi * 0.2 * t)
    phase += f0 / rate
    v = 0.0
    if voiced:
        for k in range(1, 30):
            h = k * f0
            if h > 5000: break
            g = sum(1 / (1 + ((h - f) / b) ** 2) for f, b in formants)
            v += g * math.sin(2 * math.pi * k * phase) / k
    s = int(max(-1, min(1, 0.25 * v)) * 32767)
    out += struct.pack('<hh', s, s // 2)
for name, reps in ((sys.argv[1], int(sys.argv[3]) * 6), (sys.argv[2], 6)):
    w = wave.open(name, 'wb')
    w.setnchannels(2); w.setsampwidth(2); w.setframerate(rate)
    for _ in range(reps): w.writeframes(bytes(out))
    w.close()
PY

samples=$(( minutes * 60 * 22050 ))
printf '%-28s %10s %14s %10s  %s\n' operation peak_MB analysis_samples multiple result
measure() {
    local name=$1; shift
    local status=done
    /usr/bin/time -f '%M' -o "$work/kb" "$@" >/dev/null 2>"$work/err" || status="refused: $(head -1 "$work/err")"
    local kb
    kb=$(tail -1 "$work/kb")
    local mb multiple
    read -r mb multiple < <(python3 -c "print(f'{$kb / 1024:.0f} {$kb * 1024 / ($samples * 8):.2f}')")
    printf '%-28s %10s %14s %10s  %s\n' "$name" "$mb" "$samples" "$multiple" "$status"
}
measure "pitch analysis" "$build/bench/voice_analysis" "$work/long.wav"
measure "linear-prediction analysis" "$build/bench/voice_analysis" "$work/long.wav" --lpc
measure "PSOLA transformation" "$build/bench/voice_transform" "$work/long.wav" "$work/out.wav" 0.8 1
measure "LPC transformation" "$build/bench/voice_transform" "$work/long.wav" "$work/out.wav" 0.8 1 --lpc
measure "voice imitation" "$build/bench/voice_imitate" "$work/long.wav" "$work/target.wav" "$work/out.wav"
measure "clipping repair" "$build/bench/clip_repair" "$work/long.wav"
measure "pitch change" "$build/bench/pitch_change" "$work/long.wav" "$work/out.wav" 0.8
