#!/usr/bin/env bash
# test_all.sh -- install what is missing, build everything and run every test:
# unit tests, end-to-end runs of the real game under Xvfb, and short fuzz runs.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
bash tools/deps.sh --test

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBRIX_TESTS=ON >/dev/null
cmake --build build-test -j"$(nproc)"

# The end-to-end tests need an X display with software OpenGL; bring our own.
XVFB_PID=""
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:97
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/tmp/orbrix-xvfb.log 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 50); do xdpyinfo -display "$DISPLAY" >/dev/null 2>&1 && break; sleep 0.1; done
fi
export LIBGL_ALWAYS_SOFTWARE=1
cleanup() { [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true; }
trap cleanup EXIT

status=0
(cd build-test && ctest --output-on-failure -j2 --timeout 600) || status=1

if [ -x tools/fuzz_smoke.sh ]; then
  bash tools/fuzz_smoke.sh || status=1
fi
exit $status
