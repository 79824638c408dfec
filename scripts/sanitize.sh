#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs
# every test there; any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTONEWRIGHT_BENCH=OFF \
  -DCMAKE_CXX_FLAGS='-O1 -g -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer' \
  -DCMAKE_EXE_LINKER_FLAGS='-fsanitize=address,undefined' >/dev/null
cmake --build build-asan --parallel "$(nproc)"
# A test preloads a library of its own into a worker (to set its clock off), in front of the
# sanitizer's runtime: the runtime is told not to refuse that.
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0
cd build-asan
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
