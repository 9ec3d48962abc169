#!/usr/bin/env bash
# Builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh
cd build
bash ../scripts/with-desktop.sh ctest --output-on-failure -j "$(nproc)"
