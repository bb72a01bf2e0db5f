#!/usr/bin/env bash
# Compiles each header changed against main (committed or not) on its own, with
# its layer's include root, definitions and flags and without the precompiled
# header: a header that leans on an include its includer happened to make, or
# that reaches a layer above its own, fails here as it would in CI's sanitizer
# build (cmake/CheckHeaders.cmake), which checks every header. Reads
# build/compile_commands.json (scripts/test.sh makes it); scripts/test.sh runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/compile_commands.json ]; then
  echo "build/compile_commands.json is missing: run scripts/test.sh first" >&2
  exit 2
fi
base=$(git merge-base "${HEADERS_BASE:-main}" HEAD)
mapfile -t headers < <({
  git diff --name-only --diff-filter=d "$base" -- 'src/*.h' 'tests/*.h'
  git ls-files --others --exclude-standard -- 'src/*.h' 'tests/*.h'
} | sort -u)
[ ${#headers[@]} -eq 0 ] && exit 0
python3 - "$PWD" "${headers[@]}" <<'EOF'
import concurrent.futures, json, os, shlex, subprocess, sys

root, headers = sys.argv[1], sys.argv[2:]
commands = json.load(open(os.path.join(root, "build/compile_commands.json")))

def flags_of(folder):
    """The compile command of a file of the header's layer (or test folder), bare of the
    precompiled header, its output and its source."""
    for entry in commands:
        if os.path.relpath(entry["file"], root).startswith(folder + "/"):
            words, out, skip = shlex.split(entry["command"]), [], False
            for word in words:
                if skip:
                    skip = False
                elif word in ("-include", "-o", "-c"):
                    skip = True
                elif word != "-Winvalid-pch":
                    out.append(word)
            return out[:-1] if out and out[-1] == entry["file"] else out
    return None

def compile_alone(header):
    top, rest = header.split("/", 1)
    flags = flags_of(top + "/" + rest.split("/", 1)[0])
    if flags is None:
        return None
    run = subprocess.run(flags + ["-fsyntax-only", "-x", "c++", "-"], input='#include "%s"\n' % rest,
                         text=True, capture_output=True, cwd=os.path.join(root, "build"))
    return None if run.returncode == 0 else run.stderr

failed = []
with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
    for header, errors in zip(headers, pool.map(compile_alone, headers)):
        if errors is not None:
            failed.append(header)
            sys.stderr.write("%s does not compile on its own:\n%s\n" % (header, errors))
if failed:
    sys.exit("%d header(s) do not compile on their own: %s" % (len(failed), ", ".join(failed)))
EOF
