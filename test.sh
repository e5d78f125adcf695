#!/usr/bin/env bash
# Builds Tonmarra and its tests (installing missing Debian packages first) and runs the whole suite.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
build_dir=${TONMARRA_BUILD_DIR:-$here/build}
cd "$build_dir"
ctest --output-on-failure -j"$(nproc)" "$@"
