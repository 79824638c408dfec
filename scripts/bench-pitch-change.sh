#!/usr/bin/env bash
# Times the pitch change (build/bench/pitch_change) side by side with SoundTouch's soundstretch
# (Debian package soundstretch) on the same generated 60-s stereo 44.1 kHz file and the same
# change, alternating the two programs and keeping each one's best of several runs (3 unless
# told). Columns: the pitch change's own run (file in to file out, as the program reports it), our
# whole process and soundstretch's whole process (both timed here, start-up included), and
# soundstretch's time over ours for the run and for the whole process.
# Usage: scripts/bench-pitch-change.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-3}
tool="$build/bench/pitch_change"
[ -x "$tool" ] || { echo "missing $tool (build the pitch_change target)"; exit 1; }
if ! command -v soundstretch >/dev/null || ! command -v python3 >/dev/null; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends soundstretch python3
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/in.wav" <<'PY'
import math, random, struct, sys, wave
rate, n = 44100, 44100 * 60
random.seed(1)
out = bytearray()
for i in range(n):
    t = i / rate
    swell = math.sin(2 * math.pi * 0.5 * t)
    l = 0.3 * math.sin(2 * math.pi * 220 * t) + 0.2 * math.sin(2 * math.pi * 587.3 * t) * swell \
        + 0.1 * math.sin(2 * math.pi * 1318.5 * t) + 0.02 * (random.random() - 0.5)
    r = 0.3 * math.sin(2 * math.pi * 330 * t) + 0.2 * math.sin(2 * math.pi * 587.3 * t + 1) * swell \
        + 0.1 * math.sin(2 * math.pi * 1318.5 * t)
    out += struct.pack('<hh', int(l * 32767), int(r * 32767))
w = wave.open(sys.argv[1], 'wb')
w.setnchannels(2); w.setsampwidth(2); w.setframerate(rate); w.writeframes(bytes(out)); w.close()
PY

now() { date +%s.%N; }
printf '%-6s %-9s %10s %12s %14s %9s %13s\n' Q_P semitones ours_run_s ours_process_s soundstretch_s ratio_run ratio_process
for q in 0.5 0.89 2; do
    semis=$(python3 -c "import math; print(round(-12 * math.log2($q), 4))")
    best_run=999 best_proc=999 best_ss=999
    for _ in $(seq "$runs"); do
        t0=$(now); line=$("$tool" "$work/in.wav" "$work/ours.wav" "$q" | tail -1); t1=$(now)
        s=${line#seconds=}; s=${s%% *}
        best_run=$(python3 -c "print(min($best_run, $s))")
        best_proc=$(python3 -c "print(min($best_proc, $t1 - $t0))")
        t0=$(now); soundstretch "$work/in.wav" "$work/ss.wav" -pitch="$semis" >/dev/null 2>&1; t1=$(now)
        best_ss=$(python3 -c "print(min($best_ss, $t1 - $t0))")
    done
    python3 -c "print(f'{$q:<6} {$semis:<9} {$best_run:10.4f} {$best_proc:12.4f} {$best_ss:14.4f} {$best_ss / $best_run:9.2f} {$best_ss / $best_proc:13.2f}')"
done
