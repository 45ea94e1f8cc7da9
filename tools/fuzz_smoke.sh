#!/usr/bin/env bash
# fuzz_smoke.sh -- builds every libFuzzer target (tests/fuzz/fuzz_*.cpp) with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in its own build folder and runs each briefly on a seed corpus made from the
# shipped files. Leaks count as failures (tools/lsan.supp lists the system libraries' own).
#
# Short run (the test command runs this):   tools/fuzz_smoke.sh
# Long run, an hour per target:             FUZZ_SECONDS=3600 tools/fuzz_smoke.sh
#   (the seeds are every shipped ship, region, image, menu and text, plus the damaged files of the tests
#   in tests/fixtures/; what a run finds goes into tests/fixtures/ with a test of its own)
# One target by hand, as long as you like:  build-fuzz/fuzz/fuzz_reg -jobs=2 /tmp/reg-corpus "Orbrix Resources/regions"
#   (the first folder collects new inputs; crashes are written as crash-* into the current folder)
#
# Environment: FUZZ_SECONDS (default 25), FUZZ_BUILD (default build-fuzz), FUZZ_ONLY (space-separated target names),
# FUZZ_SEED (default 1: the short run walks the same inputs every time, so a red run can be replayed),
# FUZZ_JOBS (targets run at once; default one a core).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
SECONDS_EACH=${FUZZ_SECONDS:-25}
SEED=${FUZZ_SEED:-1}
BUILD=${FUZZ_BUILD:-build-fuzz}
RES="$ROOT/Orbrix Resources"

if ! command -v clang++ >/dev/null; then
  echo "fuzz_smoke: clang++ not found (tools/deps.sh --test installs it)" >&2
  exit 1
fi

targets=()
for f in tests/fuzz/fuzz_*.cpp; do
  [ -e "$f" ] || continue
  n=$(basename "$f" .cpp)
  if [ -n "${FUZZ_ONLY:-}" ] && [[ " $FUZZ_ONLY " != *" $n "* ]]; then continue; fi
  targets+=("$n")
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz_smoke: no fuzz targets"; exit 0; }

# Every library gets coverage instrumentation; only the targets link the fuzzer's main. Undefined
# behaviour (a null pointer offset, a shift too far, an index past an array) stops the run as a crash does.
SANITIZE="-fsanitize=address,undefined"
NO_RECOVER="-fno-sanitize-recover=undefined"
read -r -a FAST <<<"$(bash tools/cmake_fast.sh "$BUILD")"
# -O1 with line tables: what the sanitizers want, and half the compile time of -O2 -g.
CC=clang CXX=clang++ cmake -S . -B "$BUILD" "${FAST[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBRIX_FUZZ=ON -DORBRIX_TESTS=OFF \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DCMAKE_C_FLAGS="$SANITIZE,fuzzer-no-link $NO_RECOVER" -DCMAKE_CXX_FLAGS="$SANITIZE,fuzzer-no-link $NO_RECOVER" \
  -DCMAKE_EXE_LINKER_FLAGS="$SANITIZE" >/dev/null
cmake --build "$BUILD" -j2 --target "${targets[@]}"

WORK=$(mktemp -d /tmp/orbrix-fuzz-smoke.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

# Seed corpus per target, from the files the game ships with.
seeds() {
  local n=$1 dir="$WORK/seeds-$1"
  mkdir -p "$dir"
  case "$n" in
    fuzz_spa)
      cp "$RES"/spaceships/*.spa "$dir"/ 2>/dev/null || true
      # The damaged ships of the tests: cut short, and an engine type the game refuses.
      head -c 70000 "$RES/spaceships/hornet.spa" >"$dir/cut-short.spa"
      python3 - "$RES/spaceships/hornet.spa" "$dir/bad-engine.spa" <<'PY'
import struct, sys
d = bytearray(open(sys.argv[1], "rb").read())
d[37 + 3 * 4:37 + 4 * 4] = struct.pack("<i", 99)   # engine 3's type
open(sys.argv[2], "wb").write(d)
PY
      ;;
    fuzz_reg) cp "$RES"/regions/*.reg "$ROOT"/tests/fixtures/*.reg "$dir"/ 2>/dev/null || true ;;
    fuzz_prefs)
      printf 'I\n740 version\n  1280  1024    32     1     0     1    0.020000    0.020000' >"$dir/resolution.prf"
      python3 - "$dir/general.prf" <<'PY'
import struct, sys
body = bytearray(16477 - 5)
body[48:52] = struct.pack("<f", 70.0)          # field of view
base = 5321 - 5                                  # the settings record
name = b"hornet.spa"
for s in range(10):
    body[base + 40 + s * 500: base + 40 + s * 500 + len(name)] = name
body[base + 11068: base + 11072] = struct.pack("<i", 3)   # ships in play
body[base + 11080: base + 11084] = struct.pack("<f", 1.0)
open(sys.argv[1], "wb").write(b"i" + struct.pack("<i", 740) + bytes(body))
body[48:52] = struct.pack("<I", 0x7FC00000)      # a field of view that is no number
body[36:40] = struct.pack("<i", 1 << 30)         # a movie as wide as no screen
open(sys.argv[1].replace("general", "damaged"), "wb").write(b"i" + struct.pack("<i", 740) + bytes(body))
PY
      ;;
    fuzz_text)
      local i=0
      while IFS= read -r -d '' f; do
        { printf '\000\000'; cat "$f"; } >"$dir/seed$i"; i=$((i + 1))
        { printf '\003\000'; cat "$f"; } >"$dir/seed$i"; i=$((i + 1))
      done < <(find "$RES/regions" "$RES/menus" "$RES/text" -type f \( -name '*.reg' -o -name '*.txt' \) -print0 2>/dev/null)
      ;;
    fuzz_png)
      find "$RES/bitmaps" -name '*.png' -size -200k -exec cp {} "$dir"/ \; 2>/dev/null || true
      cp "$ROOT"/tests/fixtures/*.png "$dir"/ 2>/dev/null || true
      ;;
    fuzz_bmp)
      find "$RES/bitmaps" -iname '*.bmp' -size -200k -exec cp {} "$dir"/ \; 2>/dev/null || true
      # Widths with every row padding (0 to 3 bytes), a power-of-two square, a long strip, the
      # largest width; rows bottom-up (positive height) and top-down (negative); the longer V5
      # header with its pixels further on; the magenta key colour the overlays drop.
      python3 - "$dir" <<'PY'
import struct, sys
def bmp(w, h, top_down=False, header=40, key=False):
    row = (w * 3 + 3) & ~3
    pix = bytearray()
    for y in range(h):
        line = bytearray()
        for x in range(w):
            line += bytes((255, 0, 255)) if key and (x + y) % 3 == 0 else bytes(((x * 37) & 255, (y * 59) & 255, (x ^ y) & 255))
        pix += line + bytes(row - len(line))
    off = 14 + header
    info = struct.pack("<IiiHHIIiiII", header, w, -h if top_down else h, 1, 24, 0, len(pix), 2835, 2835, 0, 0)
    info += bytes(header - len(info))
    return b"BM" + struct.pack("<IHHI", off + len(pix), 0, 0, off) + info + bytes(pix)
shapes = [(1, 1), (2, 3), (3, 2), (5, 7), (16, 16), (33, 9), (64, 64), (256, 4), (1024, 2)]
for w, h in shapes:
    for td in (False, True):
        open("%s/seed-%dx%d-%s.bmp" % (sys.argv[1], w, h, "topdown" if td else "bottomup"), "wb").write(bmp(w, h, td))
open(sys.argv[1] + "/seed-v5-header.bmp", "wb").write(bmp(8, 8, header=124))
open(sys.argv[1] + "/seed-keyed.bmp", "wb").write(bmp(12, 6, key=True))
PY
      ;;
    fuzz_replay)
      # What follows the start image in a replay's body: two steps (the
      # first with a run, a stick axis), their times, the start snapshot
      # and one more on the second step, and an empty scenery.
      python3 - "$dir" <<'PY'
import struct, sys
# A step: u32 size of its runs, each run u32 offset, u32 length and its
# bytes; a stick mask and the axes it names.
step1 = struct.pack("<IIIi", 12, 0, 4, 7) + bytes([1]) + struct.pack("<f", 0.5)
step2 = struct.pack("<I", 0) + bytes([0])
stream = step1 + step2
def snap(t, step, at, runs=b""):
    return struct.pack("<dQQQ", t, step, at, len(runs)) + runs
def body(*snaps):
    return (struct.pack("<Q", len(stream)) + stream + struct.pack("<Qdd", 2, 0.02, 0.04) +
            struct.pack("<I", len(snaps)) + b"".join(snaps) + struct.pack("<II", 0, 0))   # no meshes, no planet
open(sys.argv[1] + "/two-steps", "wb").write(body(snap(0, 0, 0), snap(0.04, 2, len(stream))))
open(sys.argv[1] + "/snapshot-with-run", "wb").write(body(snap(0, 0, 0), snap(0.02, 1, len(step1), struct.pack("<IIi", 0, 4, 9))))
PY
      ;;
    fuzz_menus) find "$RES/menus" "$RES/text" -name '*.txt' -exec cp --backup=numbered {} "$dir"/ \; 2>/dev/null || true ;;
  esac
  echo "$dir"
}

# The targets run side by side, one a core: each is a single process that
# keeps one core busy for its time.
run_target() {
  local n=$1 s
  s=$(seeds "$n")
  mkdir -p "$WORK/corpus-$n" "$WORK/art-$n"
  echo "== $n: ${SECONDS_EACH}s on $(ls "$s" | wc -l) seeds" >"$WORK/$n.head"
  if (cd "$WORK/art-$n" && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$ROOT/tools/lsan.supp" \
        UBSAN_OPTIONS=print_stacktrace=1 "$ROOT/$BUILD/fuzz/$n" -max_total_time="$SECONDS_EACH" -seed="$SEED" \
        -timeout=30 -rss_limit_mb=2048 -print_final_stats=0 "$WORK/corpus-$n" "$s" >"$WORK/$n.log" 2>&1); then
    echo ok >"$WORK/$n.result"
  else
    echo failed >"$WORK/$n.result"
  fi
}
JOBS=${FUZZ_JOBS:-$(nproc)}
running=0
for n in "${targets[@]}"; do
  run_target "$n" &
  running=$((running + 1))
  if [ "$running" -ge "$JOBS" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

status=0
for n in "${targets[@]}"; do
  cat "$WORK/$n.head" 2>/dev/null || echo "== $n"
  if [ "$(cat "$WORK/$n.result" 2>/dev/null)" != ok ]; then
    echo "!! $n failed; last lines of its log:"
    tail -40 "$WORK/$n.log" 2>/dev/null || true
    mkdir -p "$ROOT/$BUILD/fuzz-crashes"
    cp "$WORK/art-$n"/* "$ROOT/$BUILD/fuzz-crashes/" 2>/dev/null || true
    status=1
  else
    grep -E "^#[0-9]+.*(DONE|pulse)" "$WORK/$n.log" | tail -1 || true
  fi
done
exit $status
