#!/usr/bin/env bash
# Builds the core and its unit tests (no Qt program) with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-sanitize/ and runs the unit tests once; any report fails.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-sanitize
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMIKIN_BUILD_SHELL=OFF -DLUMIKIN_SANITIZE=ON >/dev/null
cmake --build "$out" --target unit_tests
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$out/tests/unit_tests" --gtest_brief=1
