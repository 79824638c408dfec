#!/usr/bin/env bash
# Installs what is missing, builds the two programs (the manager and the music editor, with the data
# files of their program folder), and starts the job manager. scripts/test.sh builds the rest.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh manager_program editor_program
exec "build/bin/Talmor Tonewright Demo"
