#!/usr/bin/env bash
# Configures and builds into build/ (Release). Arguments that start with -D go to cmake's configure
# step; the others name the targets to build (every target when none is named).
set -euo pipefail
cd "$(dirname "$0")/.."
configure=() targets=()
for argument in "$@"; do
  case $argument in
    -D*) configure+=("$argument") ;;
    *) targets+=("$argument") ;;
  esac
done
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${configure[@]}" >/dev/null
cmake --build build --parallel "$(nproc)" ${targets[@]+--target "${targets[@]}"}
