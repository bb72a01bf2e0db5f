#!/usr/bin/env bash
# Fails when a tracked .cpp/.h differs from .clang-format, naming the files;
# --fix rewrites them instead (the `format` target). Pinned to clang-format 14,
# Debian's (scripts/deps.sh): another version lays some code out differently.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ] || ! "$format" --version | grep -q 'version 14\.'; then
  echo "clang-format 14 is needed (bash scripts/deps.sh)" >&2
  exit 2
fi
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$format" -i
  exit 0
fi
# The files are checked in parallel batches; the check fails on what it reports and on
# any other failure of clang-format.
status=0
output=$(printf '%s\0' "${files[@]}" |
  xargs -0 -n 20 -P "$(nproc)" "$format" --dry-run -Werror --ferror-limit=1 2>&1) || status=$?
differing=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$output" | sort -u)
if [ -n "$differing" ]; then
  echo "$differing"
  echo "$(wc -l <<<"$differing") files differ from .clang-format: cmake --build build --target format" >&2
  exit 1
elif [ "$status" -ne 0 ]; then
  echo "$output" >&2
  exit 2
fi
