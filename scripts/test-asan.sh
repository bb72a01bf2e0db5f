#!/usr/bin/env bash
# Builds Tablora with the address and undefined-behaviour sanitizers in build-asan
# and runs every test under them: a finding fails its test. It builds without the
# precompiled header, so a file that misses an include, or a header that does not
# compile on its own, fails it too.
set -euo pipefail
cd "$(dirname "$0")/.."
export ASAN_OPTIONS="check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1"
# Leaks inside the libraries Qt draws with; never a frame of ours (scripts/lsan.supp).
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
TABLORA_ASAN=ON TABLORA_PCH=OFF bash scripts/test.sh "$@"
