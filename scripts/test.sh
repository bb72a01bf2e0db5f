#!/usr/bin/env bash
# Builds Tablora and runs every test offscreen.
# TABLORA_ASAN=ON builds and runs them with the address and undefined-behaviour
# sanitizers instead, in build-asan (scripts/test-asan.sh).
# TABLORA_PCH=OFF builds without the precompiled header (each file includes what it
# uses) and compiles every header on its own; scripts/test-asan.sh does so.
# TABLORA_JOBS=N builds and tests N at a time (default: every core).
# TABLORA_WERROR=OFF lets warnings pass. CI builds with them as errors, and the compiler cache
# keys on the flags: built the same way, a developer's build serves CI's.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTABLORA_PCH="${TABLORA_PCH:-ON}")
if [[ "${TABLORA_PCH:-ON}" == OFF ]]; then
  build=build-nopch
fi
if [[ "${TABLORA_ASAN:-OFF}" == ON ]]; then
  build=build-asan
  options+=(-DTABLORA_ASAN=ON)
fi
launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=)
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER="$PWD/scripts/ccache-pch.sh")
fi
cmake -S . -B "$build" -G Ninja "${options[@]}" -DTABLORA_WERROR="${TABLORA_WERROR:-ON}" \
  "${launcher[@]}" >/dev/null
cmake --build "$build" -j"${TABLORA_JOBS:-$(nproc)}"
# The headers changed against main, each compiled on its own (CI's sanitizer build checks them all).
if [[ "$build" == build ]]; then
  bash scripts/check-headers.sh
fi
if [[ "${1:-}" == --build-only ]]; then
  exit 0
fi
# The developer notes name only what the code has.
bash scripts/check-doc-names.sh
export QT_QPA_PLATFORM=offscreen
status=0
ctest --test-dir "$build" --output-on-failure -j"${TABLORA_JOBS:-$(nproc)}" || status=$?
# The run lasts at least as long as its longest test process: the five longest, from CTest's log.
echo "== the longest test processes in $build:"
awk '/^[0-9]+\/[0-9]+ Testing: / { name = $3 } /^Test time = / { printf "%8.1f s  %s\n", $4, name }' \
  "$build/Testing/Temporary/LastTest.log" | sort -rn | head -5 || true
exit $status
