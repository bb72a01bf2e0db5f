#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) on the C++ files changed against main, committed or not:
# each changed .cpp and the .cpp beside each changed header, showing findings in those
# files only. Reads build/compile_commands.json (scripts/test.sh makes it). Arguments go to
# clang-tidy (--fix applies its fixes). Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
if [ -z "$tidy" ] || ! "$tidy" --version | grep -q 'version 14\.'; then
  echo "clang-tidy 14 is needed (bash scripts/deps.sh)" >&2
  exit 2
fi
if [ ! -f build/compile_commands.json ]; then
  echo "build/compile_commands.json is missing: run scripts/test.sh first" >&2
  exit 2
fi
base=$(git merge-base "${TIDY_BASE:-main}" HEAD)
mapfile -t changed < <({
  git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h'
  git ls-files --others --exclude-standard -- '*.cpp' '*.h'
} | sort -u)
sources=()
headers=()
for file in "${changed[@]}"; do
  case "$file" in
    *.cpp) sources+=("$file") ;;
    *.h)
      headers+=("$(sed 's/[.]/[.]/g' <<<"$file")")
      [ -f "${file%.h}.cpp" ] && sources+=("${file%.h}.cpp") ;;
  esac
done
if [ ${#sources[@]} -eq 0 ]; then
  echo "No changed .cpp or .h files against ${TIDY_BASE:-main}."
  exit 0
fi
# A layer reaches its headers through build/layers/<layer>/, so a header is matched by its
# path from src/ or tests/ on.
header_filter='^$'
if [ ${#headers[@]} -gt 0 ]; then
  header_filter="($(IFS='|'; echo "${headers[*]#*/}"))\$"
fi
# clang cannot read gcc's precompiled header: the files are read without it, as with TABLORA_PCH=OFF.
commands=$(mktemp -d)
trap 'rm -rf "$commands"' EXIT
sed -E 's/ -Winvalid-pch//g; s/ -include [^ ]*cmake_pch[.]hxx//g' build/compile_commands.json \
  >"$commands/compile_commands.json"
# One file per process (as many at once as the build runs); each prints its findings at once,
# so files do not interleave.
export tidy commands header_filter
printf '%s\0' "${sources[@]}" | sort -zu | xargs -0 -n 1 -P "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" bash -c '
  status=0
  out=$("$tidy" -p "$commands" --quiet --warnings-as-errors="*" --header-filter="$header_filter" \
        --extra-arg=-Wno-unknown-warning-option "$@" 2>&1) || status=$?
  out=$(grep -vE "^[0-9]+ warnings? (and [0-9]+ errors? )?generated[.]$" <<<"$out" || true)
  [ -z "$out" ] || printf "%s\n" "$out"
  exit $((status == 0 ? 0 : 1))' _ "$@"
