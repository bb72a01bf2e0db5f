#!/usr/bin/env bash
# Fails when a code name written in backticks in docs/*.md is nowhere in the
# tree: a note that names a function, class, file or column the code no longer
# has sends the next developer looking for it. Each identifier of a backticked
# text is looked for in the tracked files' text and names; placeholders written
# as <name>, X or Name, and the words below that are no code names, are skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
not_names=' lambda QT_LOGGING_RULES '
mapfile -t tracked < <(git ls-files -- src tests bench db reports scripts cmake CMakeLists.txt .ci .clang-format .clang-tidy)
corpus=$(mktemp)
trap 'rm -f "$corpus"' EXIT
# The test executables are named by their folders (tests/CMakeLists.txt).
{ cat "${tracked[@]}"; printf '%s\n' "${tracked[@]}"; printf 'tst_%s\n' $(ls tests); } >"$corpus"
missing=()
while IFS= read -r name; do
  [[ " $not_names " == *" $name "* ]] && continue
  grep -qF -- "$name" "$corpus" || missing+=("$name")
done < <(grep -ho '`[^`]*`' docs/*.md | tr -d '`' | sed 's/<[^>]*>//g' |
  grep -oE '[A-Za-z_][A-Za-z0-9_]{2,}' | grep -vE '^(frm|tst_)?(X|Name)$' | sort -u)
if [ ${#missing[@]} -gt 0 ]; then
  printf '%s\n' "${missing[@]}"
  echo "${#missing[@]} names in docs/*.md are not in the code" >&2
  exit 1
fi
