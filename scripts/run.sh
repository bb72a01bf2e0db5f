#!/usr/bin/env bash
# Builds Tablora and starts it on the embedded demo database (created on first start).
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=)
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER="$PWD/scripts/ccache-pch.sh")
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTABLORA_WERROR="${TABLORA_WERROR:-ON}" \
  "${launcher[@]}" >/dev/null
cmake --build build --target tablora
exec ./build/src/tablora "$@"
