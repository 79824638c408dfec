#!/usr/bin/env bash
# Installs what is missing, builds, and starts the job manager.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh
manager="build/bin/Talmor Tonewright Demo"
if [ ! -x "$manager" ]; then
  echo "The job manager is not built yet; the libraries and tests are."
  exit 0
fi
exec "$manager"
