#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) on the C++ files changed against main, committed or not:
# each changed .cpp and the .cpp beside each changed header, showing findings in those
# files only. --all runs it on every .cpp of src/, tests/ and bench/ instead, showing
# findings in their headers too (CI). Reads build/compile_commands.json (scripts/test.sh
# makes it). Other arguments go to clang-tidy (--fix applies its fixes). Fails on any finding.
# A file that passed is not read again while what it compiles is the same: the text of
# every file its compile read (the build's record, so it builds first), its flags,
# clang-tidy and .clang-tidy key a stamp in TABLORA_TIDY_CACHE. The checkout's folder is
# taken out of the key (the flags and the generated files name it), so CI's clean clone
# finds the stamps a developer's run left.
set -euo pipefail
cd "$(dirname "$0")/.."
# Version 22 leaves the system's and Qt's headers unchecked: two fifths of the time less.
tidy=$(command -v clang-tidy-22 || true)
if [ -z "$tidy" ]; then
  echo "clang-tidy 22 is needed (bash scripts/deps.sh)" >&2
  exit 2
fi
if [ ! -f build/compile_commands.json ]; then
  echo "build/compile_commands.json is missing: run scripts/test.sh first" >&2
  exit 2
fi
all=false
if [ "${1:-}" = --all ]; then
  all=true
  shift
fi
sources=()
headers=()
if $all; then
  mapfile -t sources < <(git ls-files -- 'src/*.cpp' 'tests/*.cpp' 'bench/*.cpp')
else
  base=$(git merge-base "${TIDY_BASE:-main}" HEAD)
  mapfile -t changed < <({
    git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h'
    git ls-files --others --exclude-standard -- '*.cpp' '*.h'
  } | sort -u)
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
fi
# A layer reaches its headers through build/layers/<layer>/, so a header is matched by its
# path from src/ or tests/ on. --all keeps the filter of .clang-tidy: every header of ours.
header_filter=()
if ! $all; then
  filter='^$'
  [ ${#headers[@]} -gt 0 ] && filter="($(IFS='|'; echo "${headers[*]#*/}"))\$"
  header_filter=(--header-filter="$filter")
fi
# clang cannot read gcc's precompiled header: the files are read without it, as with TABLORA_PCH=OFF.
commands=$(mktemp -d)
trap 'rm -rf "$commands"' EXIT
sed -E 's/ -Winvalid-pch//g; s/ -include [^ ]*cmake_pch[.]hxx//g' build/compile_commands.json \
  >"$commands/compile_commands.json"
cache=${TABLORA_TIDY_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tablora-tidy}
mkdir -p "$cache"
settings=$({ "$tidy" --version; cat .clang-tidy; echo "${header_filter[@]}" "$@"; } | sha256sum | cut -c1-64)
# The build's record of the files each object's compile read is current only after a build.
if ! built=$(cmake --build build 2>&1); then
  printf '%s\n' "$built" >&2
  exit 2
fi
ninja -C build -t deps >"$commands/deps"
# Each file and its stamp ("file<TAB>stamp"): its compile command and the text of every file
# that compile read, its precompiled header's included. Empty when the build has no record.
printf '%s\n' "${sources[@]}" | python3 -c '
import hashlib, json, os, re, sys
root, settings, build = sys.argv[1], sys.argv[2], sys.argv[1] + "/build"
deps, current = {}, None
for line in open(sys.argv[3]):
    if line.startswith("    "):
        deps[current].append(line.strip())
    elif line.strip():
        current = line.split(": #deps")[0]
        deps[current] = []
sums = {}
def text_sum(path):
    path = os.path.normpath(os.path.join(build, path))
    if path not in sums:
        try:
            sums[path] = hashlib.sha256(open(path, "rb").read().replace(root.encode(), b".")).hexdigest()
        except OSError:
            sums[path] = "missing"
    return path.replace(root, ".") + " " + sums[path]
commands = {e["file"]: e["command"] for e in json.load(open(build + "/compile_commands.json"))}
for file in sys.stdin.read().split():
    command = commands.get(root + "/" + file, "")
    read = deps.get(re.search(r" -o (\S+)", command).group(1) if command else "")
    if not read:
        print(file + "\t")
        continue
    pch = re.search(r" -include (\S+cmake_pch[.]hxx)", command)
    read = read + deps.get(os.path.relpath(pch.group(1), build) + ".gch", ["no precompiled header"]) if pch else read
    key = "\n".join([settings, command.replace(root, ".")] + [text_sum(path) for path in read])
    print(file + "\t" + hashlib.sha256(key.encode()).hexdigest())
' "$PWD" "$settings" "$commands/deps" >"$commands/stamps"
# One file per process (as many at once as the build runs); each prints its findings at once,
# so files do not interleave.
export tidy commands cache root="$PWD"
printf '%s\0' "${sources[@]}" | sort -zu | xargs -0 -n 1 -P "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" bash -c '
  file=${*: -1}
  set -- "${@:1:$#-1}"
  stamp=$(awk -F "\t" -v file="$file" '\''$1 == file { print $2; exit }'\'' "$commands/stamps")
  stamp=${stamp:+$cache/$stamp}
  [ -n "$stamp" ] && [ -f "$stamp" ] && exit 0
  status=0
  out=$("$tidy" -p "$commands" --quiet --warnings-as-errors="*" --extra-arg=-Wno-unknown-warning-option "$@" "$root/$file" 2>&1) ||
    status=$?
  out=$(grep -vE "^[0-9]+ warnings? (and [0-9]+ errors? )?generated[.]$" <<<"$out" || true)
  [ -z "$out" ] || printf "%s\n" "$out"
  [ $status -ne 0 ] || [ -z "$stamp" ] || touch "$stamp"
  exit $((status == 0 ? 0 : 1))' _ "${header_filter[@]}" "$@"
