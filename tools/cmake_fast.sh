#!/usr/bin/env bash
# cmake_fast.sh -- prints the CMake options that make a build reuse work:
# the Ninja generator and ccache as the compiler launcher, each when it is
# installed (tools/deps.sh --test installs both).
#
#   cmake -S . -B build-x $(bash tools/cmake_fast.sh build-x) ...
#
# A folder already configured keeps its generator: CMake refuses to switch
# one, and a reconfigure must not need a clean.
set -euo pipefail
BUILD=${1:-}
opts=()
cached=""
if [ -n "$BUILD" ] && [ -f "$BUILD/CMakeCache.txt" ]; then
  cached=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$BUILD/CMakeCache.txt")
fi
if [ -n "$cached" ]; then
  [ "$cached" = "Ninja" ] && opts+=(-G Ninja)
elif command -v ninja >/dev/null; then
  opts+=(-G Ninja)
fi
if command -v ccache >/dev/null; then
  opts+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
echo "${opts[@]}"
