#!/usr/bin/env bash
# Builds Tablora and runs every test offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=(-DTABLORA_PCH=ON)
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DTABLORA_PCH=OFF)
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi
# moc skips files a glob found since the last build unless its stamps go.
find build -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)"
