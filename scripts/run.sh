#!/usr/bin/env bash
# Builds Tablora and starts it on the embedded demo database (created on first start).
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache >/dev/null; then
  # ccache caches compiles that use the precompiled Qt headers only with this sloppiness.
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTABLORA_WERROR="${TABLORA_WERROR:-ON}" \
  "${launcher[@]}" >/dev/null
cmake --build build --target tablora
exec ./build/src/tablora "$@"
