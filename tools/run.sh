#!/usr/bin/env bash
# Sets everything up, builds the program (not the tests) and starts Lumikin.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target lumikin
exec ./build/lumikin "$@"
