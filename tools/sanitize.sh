#!/usr/bin/env bash
# sanitize.sh -- builds the game and its unit tests with AddressSanitizer and UndefinedBehaviorSanitizer in
# their own tree and runs every test except the end-to-end ones. Any report fails the run: address errors and
# undefined behaviour abort the test at once, leaks fail it at its exit.
#
#   tools/sanitize.sh [build folder, default build-sanitize]
#
# Leaks inside the system's graphics and windowing libraries are theirs, not ours: tools/lsan.supp lists them.
# The tests need an X display for their OpenGL window, like the normal test run.
# Only the programs the tests run are built: the game itself and the benches
# serve the end-to-end runs and people, not this pass.
# ORBRIX_PHASE_TIMES names a file that gets "build <seconds>" and "run <seconds>".
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=${1:-build-sanitize}
FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

t0=$(date +%s)
t1=$t0
read -r -a FAST <<<"$(bash tools/cmake_fast.sh "$BUILD")"
# -O1 with line tables: what the sanitizers are made for (reports keep file
# and line), at half the compile time of -O2 -g.
cmake -S . -B "$BUILD" "${FAST[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBRIX_TESTS=ON \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
# The programs the tests run, read from what CMake wrote: each gtest program
# (marked by orbrix_gtest_suites), and every program of the build tree an
# add_test line starts or hands a path to. The end-to-end folder is left out.
ABS=$(cd "$BUILD" && pwd)
mapfile -t testfiles < <(find "$ABS" -name CTestTestfile.cmake -not -path "*/tests/e2e/*")
targets=$( { find "$ABS" -name '*.gtest_program' -not -path "*/tests/e2e/*" -printf '%f\n' |
             sed 's/\.gtest_program$//'
             grep -h '^add_test' "${testfiles[@]}" | grep -o "\"$ABS/[^\"]*\"" | tr -d '"' |
             xargs -r -n1 basename; } | sort -u)
known=$(cmake --build "$BUILD" --target help | sed -n 's/^\(\.\.\. \)\{0,1\}\([A-Za-z0-9_.+-]*\)\(: .*\)\{0,1\}$/\2/p')
build_targets=()
for t in $targets; do
  grep -qx "$t" <<<"$known" && build_targets+=("$t")
done
[ ${#build_targets[@]} -gt 0 ] || { echo "sanitize: found no test programs to build" >&2; exit 1; }
cmake --build "$BUILD" -j"$(nproc)" --target "${build_targets[@]}"
t1=$(date +%s)
[ -n "${ORBRIX_PHASE_TIMES:-}" ] && echo "build $((t1 - t0))" >>"$ORBRIX_PHASE_TIMES"
trap '[ -n "${ORBRIX_PHASE_TIMES:-}" ] && echo "run $(( $(date +%s) - t1 ))" >>"$ORBRIX_PHASE_TIMES"' EXIT

export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=0:check_initialization_order=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/tools/lsan.supp:print_suppressions=0"
cd "$BUILD"
log=$(mktemp)
set +e
# The duel bench's balance bands ("balance") are about outcomes, not memory:
# the normal pass judges them; the sim code they fly is under the unit tests here.
ctest --output-on-failure -j2 --timeout 900 -LE 'e2e|balance' 2>&1 | tee "$log"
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
