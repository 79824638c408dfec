#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless (no display, no sound device).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 300

# Fuzz the WAV header reader and the array-file reader for a bounded time when clang is present.
if command -v clang++ >/dev/null 2>&1; then
  cd ..
  CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTONEWRIGHT_FUZZ=ON \
    -DTONEWRIGHT_BENCH=OFF >/dev/null
  cmake --build build-fuzz --target WavHeaderFuzz LoadArrFuzz --parallel "$(nproc)"
  seeds=build-fuzz/seeds
  rm -rf "$seeds" && TONEWRIGHT_FUZZ_SEEDS="$seeds" ./build/tests/audio_tests --gtest_filter='FuzzSeeds.*' >/dev/null
  mkdir -p build-fuzz/corpus/wav build-fuzz/corpus/arr
  ./build-fuzz/fuzz/WavHeaderFuzz -max_total_time=20 build-fuzz/corpus/wav "$seeds/wav"
  ./build-fuzz/fuzz/LoadArrFuzz -max_total_time=20 build-fuzz/corpus/arr "$seeds/arr"
fi
