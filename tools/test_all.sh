#!/usr/bin/env bash
# test_all.sh -- install what is missing, build everything and run every test:
# unit tests, end-to-end runs of the real game under Xvfb, and short fuzz runs.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
bash tools/deps.sh --test

# The folders are layers; an include of a folder above its own fails the run.
python3 tools/check_layers.py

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
LOG=$(mktemp /tmp/orbrix-ctest.XXXXXX)
set +e
(cd build-test && ctest --output-on-failure -j2 --timeout 600) 2>&1 | tee "$LOG"
ctest_rc=${PIPESTATUS[0]}
set -e
[ "$ctest_rc" -eq 0 ] || status=1
total=$(sed -n 's/.* tests\{0,1\} failed out of \([0-9]*\).*/\1/p' "$LOG" | tail -1)
failed=$(sed -n 's/.*, \([0-9]*\) tests\{0,1\} failed out of.*/\1/p' "$LOG" | tail -1)
total=${total:-0}
failed=${failed:-0}

# The unit tests once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer in a tree of their own; any report fails the run.
# The end-to-end runs stay on the build above (a sanitized game under software
# OpenGL is too slow for the time CI has). ORBRIX_SANITIZE=0 skips this pass
# for a quick local run.
san_total=0
san_failed=0
if [ "${ORBRIX_SANITIZE:-1}" = "1" ]; then
  san_start=$(date +%s)
  bash tools/sanitize.sh build-sanitize 2>&1 | tee "$LOG.san" || status=1
  san_total=$(sed -n 's/.* tests\{0,1\} failed out of \([0-9]*\).*/\1/p' "$LOG.san" | tail -1)
  san_failed=$(sed -n 's/.*, \([0-9]*\) tests\{0,1\} failed out of.*/\1/p' "$LOG.san" | tail -1)
  grep -q "tests passed\|tests failed" "$LOG.san" || { san_total=1; san_failed=1; status=1; }
  rm -f "$LOG.san"
  echo "sanitizer pass: $(( $(date +%s) - san_start )) s"
fi
san_total=${san_total:-0}
san_failed=${san_failed:-0}

# Each reader's fuzz target counts as one test: it passes when a short run
# under AddressSanitizer finds nothing.
fuzz_failed=0
fuzz_total=0
if [ -x tools/fuzz_smoke.sh ]; then
  fuzz_total=$(ls tests/fuzz/fuzz_*.cpp 2>/dev/null | wc -l)
  if ! bash tools/fuzz_smoke.sh; then
    status=1
    fuzz_failed=$fuzz_total
  fi
fi

rm -f "$LOG"
echo
echo "$((total - failed + san_total - san_failed + fuzz_total - fuzz_failed)) passed, $((failed + san_failed + fuzz_failed)) failed"
exit $status
