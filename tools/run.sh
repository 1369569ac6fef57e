#!/usr/bin/env bash
# Sets everything up, builds and starts Lumikin.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh
exec ./build/lumikin "$@"
