#!/usr/bin/env bash
# Builds Tonmarra (installing missing Debian packages first) and starts it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
exec "${TONMARRA_BUILD_DIR:-$here/build}/tonmarra" "$@"
