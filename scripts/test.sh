#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless (no display, no sound device).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
# A compiler warning fails the build here, so that the build stays free of them.
./scripts/build.sh -DTONEWRIGHT_WERROR=ON
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy

# Fuzz the WAV header reader and the array-file reader for a bounded time (libFuzzer needs clang).
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTONEWRIGHT_FUZZ=ON \
  -DTONEWRIGHT_BENCH=OFF -DTONEWRIGHT_WERROR=ON >/dev/null
cmake --build build-fuzz --target WavHeaderFuzz LoadArrFuzz --parallel "$(nproc)" >/dev/null
seeds=build-fuzz/seeds
rm -rf "$seeds" && ./build/tests/fuzz_seeds "$seeds"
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

# ctest runs each test in a process of its own; run each test program once more whole, its tests in
# shuffled order, so that a test that passes only alone or only after another is found. A failing
# run's log names the seed that repeats its order (--gtest_random_seed).
cd tests
declare -A runs
for program in *_tests; do
  timeout 600 ./"$program" --gtest_shuffle >"$program.shuffled.log" 2>&1 &
  runs[$program]=$!
done
failed=0
for program in "${!runs[@]}"; do
  if ! wait "${runs[$program]}"; then
    log="$program.shuffled.log"
    grep -h "Randomizing" "$log" || true
    grep -h -A4 ": Failure$" "$log" | head -n 40 || true
    grep -h "^\[  FAILED  \]" "$log" || tail -n 20 "$log"
    echo "$program failed when run whole in shuffled order (build/tests/$program.shuffled.log)"
    failed=1
  fi
done
[ "$failed" = 0 ] && echo "Every test program passed whole in shuffled order"
exit "$failed"
