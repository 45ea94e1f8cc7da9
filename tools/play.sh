#!/usr/bin/env bash
# play.sh -- install what is missing, build Orbrix and start it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DORBRIX_TESTS=OFF -DORBRIX_SIM_ONLY=OFF >/dev/null
cmake --build build -j"$(nproc)" --target orbrix
cd build && exec ./orbrix
