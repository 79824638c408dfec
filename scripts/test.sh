#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless (no display, no sound device).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy

# Fuzz the WAV header reader and the array-file reader for a bounded time (libFuzzer needs clang).
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTONEWRIGHT_FUZZ=ON \
  -DTONEWRIGHT_BENCH=OFF >/dev/null
cmake --build build-fuzz --target WavHeaderFuzz LoadArrFuzz --parallel "$(nproc)" >/dev/null
seeds=build-fuzz/seeds
rm -rf "$seeds" && TONEWRIGHT_FUZZ_SEEDS="$seeds" ./build/tests/audio_tests --gtest_filter='FuzzSeeds.*' >/dev/null
mkdir -p build-fuzz/corpus/wav build-fuzz/corpus/arr
for fuzzer in WavHeaderFuzz:wav LoadArrFuzz:arr; do
  name=${fuzzer%%:*} kind=${fuzzer##*:}
  if ! ./build-fuzz/fuzz/$name -max_total_time=20 build-fuzz/corpus/$kind "$seeds/$kind" >build-fuzz/$name.log 2>&1; then
    tail -n 40 build-fuzz/$name.log
    echo "$name found a failure"
    exit 1
  fi
  echo "$name: no failure in 20 s"
done

cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
