#!/bin/sh
# Runs the compile command it is given with each path handed to clang's front end (-Xclang PATH)
# that lies in the build folder written relative to it, as the compiler cache writes the
# driver's own paths (CCACHE_BASEDIR): the precompiled header's options name the header's files
# by absolute path, which would make every unit's cache key that of one clone only. Ninja runs
# every compile from the build folder, where the relative paths name the same files.
after_xclang=
for arg do
  shift
  if [ -n "$after_xclang" ]; then
    case $arg in "$PWD"/*) arg=${arg#"$PWD"/} ;; esac
  fi
  if [ "$arg" = -Xclang ]; then after_xclang=1; else after_xclang=; fi
  set -- "$@" "$arg"
done
exec "$@"
