#!/usr/bin/env bash
# Benchmark, not a test: builds and runs the wander-tick measurement (see wander-tick.cpp).
#   bash tools/bench/wander-tick.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build build --target wander_tick_bench >/dev/null
./build/tests/wander_tick_bench
