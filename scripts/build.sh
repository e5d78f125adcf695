#!/usr/bin/env bash
# Configures (once) and builds Tonmarra incrementally into ./build.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build_type=${TONMARRA_BUILD_TYPE:-RelWithDebInfo}
build_dir=${TONMARRA_BUILD_DIR:-$here/build}
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type"
fi
cmake --build "$build_dir" "$@"
