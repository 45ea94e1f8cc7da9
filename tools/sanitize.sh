#!/usr/bin/env bash
# sanitize.sh -- builds the game and its unit tests with AddressSanitizer and UndefinedBehaviorSanitizer in
# their own tree and runs every test except the end-to-end ones. Any report fails the run: address errors and
# undefined behaviour abort the test at once, leaks fail it at its exit.
#
#   tools/sanitize.sh [build folder, default build-sanitize]
#
# Leaks inside the system's graphics and windowing libraries are theirs, not ours: tools/lsan.supp lists them.
# The tests need an X display for their OpenGL window, like the normal test run.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=${1:-build-sanitize}
FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBRIX_TESTS=ON \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$BUILD" -j"$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=0:check_initialization_order=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/tools/lsan.supp:print_suppressions=0"
cd "$BUILD"
log=$(mktemp)
set +e
ctest --output-on-failure -j2 --timeout 900 -LE e2e 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
set -e
if [ "$rc" -ne 0 ]; then
  # Now and then the leak checker's own stop-the-world tracer crashes at a
  # test's exit while the GL driver's threads wind down ("LeakSanitizer has
  # encountered a fatal error"), after the test itself passed. Only that, with
  # no report of ours anywhere in the run, earns the failed tests one more run.
  if grep -q "LeakSanitizer has encountered a fatal error" "$log" &&
     ! grep -qE "ERROR: AddressSanitizer|ERROR: LeakSanitizer: detected|runtime error:" "$log"; then
    echo "sanitizer pass: the leak checker itself crashed; the failed tests run once more"
    rm -f "$log"
    ctest --output-on-failure --rerun-failed --timeout 900
  else
    rm -f "$log"
    exit "$rc"
  fi
fi
rm -f "$log"
