#!/bin/sh
# The build's compiler launcher (scripts/test.sh and scripts/run.sh set it): the compiler cache,
# keyed so that another checkout of the tree (CI's clean clone) reuses what this one compiled.
# ccache caches compiles that use the precompiled Qt headers only with this sloppiness.
root=$(cd "$(dirname "$0")/.." && pwd)
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true \
  CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# Beside a precompiled header it makes, the launcher leaves the header's checksum, which ccache
# hashes in the header's place for every file that uses it: hashing the 150 MB header each time
# was most of a cached compile's time. Their own namespace keeps these entries apart from ones
# keyed on the header itself, which ccache would otherwise check first by hashing it again.
case " $* " in
  *cmake_pch.hxx*) export CCACHE_PCH_EXTSUM=true CCACHE_NAMESPACE=pch-checksum ;;
esac
ccache "$@" || exit
output=
previous=
for arg do
  [ "$previous" = -o ] && output=$arg
  previous=$arg
done
case $output in
  *.gch) sha256sum <"$output" >"$output.sum" ;;
esac
