#!/usr/bin/env bash
# Builds Tablora with the address and undefined-behaviour sanitizers in build-asan
# and runs every test under them: a finding fails its test. It builds each layer of src/ as
# one file, without the precompiled header, and each header without a .cpp of its own on its
# own. The tests compile as in the normal build, whose compiler cache serves them.
set -euo pipefail
cd "$(dirname "$0")/.."
# A freed block waits in a 16 MB quarantine (not 256) and a block's stack keeps 10 frames (not 30):
# a use after free is still caught while the block waits, and each test process stays small and
# in cache when CI runs eight of them at once.
export ASAN_OPTIONS="check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:quarantine_size_mb=16:malloc_context_size=10"
export UBSAN_OPTIONS="print_stacktrace=1"
# Leaks inside the libraries Qt draws with; never a frame of ours (scripts/lsan.supp).
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
results=build-asan/Testing/Temporary
# A build that fails leaves no test results of this run to be read below.
rm -f "$results/LastTest.log" "$results/LastTestsFailed.log"
if TABLORA_ASAN=ON TABLORA_PCH=OFF bash scripts/test.sh "$@"; then
  exit 0
fi

# The leak checker's own thread now and then crashes at exit on a loaded machine ("Tracer
# caught signal 11"), after every check of the test passed and before any leak is looked at.
# Such a test runs once more; any other failure, or a finding beside the crash, stands.
onlyTheCheckerCrashed() {
  awk -v name="$1" '
    $0 ~ ("Testing: " name "$") { inside = 1 }
    inside && /LeakSanitizer has encountered a fatal error/ { crashed = 1 }
    inside && /Totals: .* 0 failed/ { passed = 1 }
    inside && /ERROR: (Address|Leak)Sanitizer|runtime error:|^FAIL!/ { finding = 1 }
    inside && $0 ~ ("\"" name "\" end time") { inside = 0 }
    END { exit !(crashed && passed && !finding) }' "$results/LastTest.log"
}
[[ -s $results/LastTestsFailed.log ]] || exit 1
while IFS=: read -r _ name; do
  onlyTheCheckerCrashed "$name" || exit 1
done <"$results/LastTestsFailed.log"
echo "== the leak checker crashed in: $(cut -d: -f2 "$results/LastTestsFailed.log" | paste -sd' '); running them again"
QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure --rerun-failed
