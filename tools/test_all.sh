#!/usr/bin/env bash
# test_all.sh -- install what is missing, build everything and run every test:
# unit tests, end-to-end runs of the real game under Xvfb, and short fuzz runs.
# At the end it prints how long each phase took and the ten slowest tests;
# the last line is always "N passed, N failed".
#
# Environment: ORBRIX_SANITIZE=0 skips the sanitizer pass; ORBRIX_TEST_JOBS
# sets how many tests run at once (default: one per core; each end-to-end
# game renders in software and keeps a core busy).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
bash tools/deps.sh --test
# The compiler cache keys on paths below the checkout, not on where it lies:
# a fresh clone in another folder then reuses what an earlier one compiled.
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1

now() { date +%s; }
PHASES=()
phase_done() { PHASES+=("$(printf '%-26s %5d s' "$1" $(( $(now) - $2 )))"); }

# The folders are layers; an include of a folder above its own fails the run.
python3 tools/check_layers.py
# Every field of a shared record has one folder that writes it; a second writer fails the run.
python3 tools/check_owners.py
# The end-to-end scripts share one module and never sleep a fixed time.
python3 tools/check_e2e_scripts.py

# Ninja and a compiler cache when they are there: the cache makes a build in a
# fresh folder (a new clone, the sanitizer tree after a clean) mostly hits.
# tools/cmake_fast.sh prints the options.
read -r -a FAST <<<"$(bash tools/cmake_fast.sh build-test)"
t=$(now)
# Line tables, not full debug information: a crash's backtrace keeps its
# files and lines, and the build takes a quarter less.
cmake -S . -B build-test "${FAST[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBRIX_TESTS=ON \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build build-test -j"$(nproc)"
phase_done "build" "$t"

# The GL unit tests need an X display with software OpenGL; bring our own on
# a free display number. The end-to-end scripts start displays of their own.
XVFB_PID=""
if [ -z "${DISPLAY:-}" ]; then
  dfile=$(mktemp /tmp/orbrix-display.XXXXXX)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dfile" >/tmp/orbrix-xvfb.$$.log 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 300); do [ -s "$dfile" ] && break; sleep 0.1; done
  export DISPLAY=":$(tr -dc 0-9 <"$dfile")"
  rm -f "$dfile"
fi
export LIBGL_ALWAYS_SOFTWARE=1
cleanup() { [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true; }
trap cleanup EXIT

JOBS=${ORBRIX_TEST_JOBS:-$(( $(nproc) < 2 ? 2 : $(nproc) ))}
status=0
LOG=$(mktemp /tmp/orbrix-ctest.XXXXXX)
set +e
t=$(now)
(cd build-test && ctest --output-on-failure -j"$JOBS" --timeout 600) 2>&1 | tee "$LOG"
ctest_rc=${PIPESTATUS[0]}
phase_done "tests" "$t"
set -e
[ "$ctest_rc" -eq 0 ] || status=1
total=$(sed -n 's/.* tests\{0,1\} failed out of \([0-9]*\).*/\1/p' "$LOG" | tail -1)
failed=$(sed -n 's/.*, \([0-9]*\) tests\{0,1\} failed out of.*/\1/p' "$LOG" | tail -1)
total=${total:-0}
failed=${failed:-0}
# "  3/490 Test  #12: name ......   Passed   12.34 sec" -> "12.34 name"
test_times() { sed -n 's/^ *[0-9]*\/[0-9]* *Test *#[0-9]*: \([^ ]*\) .* \([0-9.]*\) sec$/\2 \1/p' "$1"; }
test_times "$LOG" >"$LOG.times"

# The unit tests once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer in a tree of their own; any report fails the run.
# The end-to-end runs stay on the build above (a sanitized game under software
# OpenGL is too slow for the time CI has). ORBRIX_SANITIZE=0 skips this pass
# for a quick local run.
san_total=0
san_failed=0
if [ "${ORBRIX_SANITIZE:-1}" = "1" ]; then
  export ORBRIX_PHASE_TIMES="$LOG.phases"
  : >"$ORBRIX_PHASE_TIMES"
  bash tools/sanitize.sh build-sanitize 2>&1 | tee "$LOG.san" || status=1
  san_total=$(sed -n 's/.* tests\{0,1\} failed out of \([0-9]*\).*/\1/p' "$LOG.san" | tail -1)
  san_failed=$(sed -n 's/.*, \([0-9]*\) tests\{0,1\} failed out of.*/\1/p' "$LOG.san" | tail -1)
  grep -q "tests passed\|tests failed" "$LOG.san" || { san_total=1; san_failed=1; status=1; }
  test_times "$LOG.san" | sed 's/$/ (sanitizer)/' >>"$LOG.times"
  while IFS=' ' read -r name secs; do
    PHASES+=("$(printf '%-26s %5d s' "sanitizer $name" "$secs")")
  done <"$ORBRIX_PHASE_TIMES"
  rm -f "$LOG.san" "$ORBRIX_PHASE_TIMES"
  unset ORBRIX_PHASE_TIMES
fi
san_total=${san_total:-0}
san_failed=${san_failed:-0}

# Each reader's fuzz target counts as one test: it passes when a short run
# under AddressSanitizer finds nothing.
fuzz_failed=0
fuzz_total=0
if [ -x tools/fuzz_smoke.sh ]; then
  fuzz_total=$(ls tests/fuzz/fuzz_*.cpp 2>/dev/null | wc -l)
  t=$(now)
  if ! bash tools/fuzz_smoke.sh; then
    status=1
    fuzz_failed=$fuzz_total
  fi
  phase_done "fuzz (build and run)" "$t"
fi

echo
echo "Time per phase:"
printf '  %s\n' "${PHASES[@]}"
echo "Ten slowest tests:"
# awk reads to the end: head would close the pipe early, and sort's SIGPIPE
# under pipefail would end the run.
sort -rn "$LOG.times" | awk 'NR <= 10 { printf "  %8.2f s  %s", $1, $2; for (i = 3; i <= NF; i++) printf " %s", $i; print "" }'
rm -f "$LOG" "$LOG.times"
echo
echo "$((total - failed + san_total - san_failed + fuzz_total - fuzz_failed)) passed, $((failed + san_failed + fuzz_failed)) failed"
exit $status
