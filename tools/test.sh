#!/usr/bin/env bash
# Sets everything up, builds and runs every test: core unit tests (here and, cross-compiled,
# under Wine), network tests against HTTPS on loopback, page module tests, browser tests of the
# page and end-to-end tests of the real program under Xvfb (some as the loopback test build);
# the build treats warnings as errors, the unit tests also run under the sanitizers, the
# C++ format and ESLint are checked, and the release packages are checked with Debian's tools.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh --test
bash tools/build.sh -DLUMIKIN_WERROR=ON
failed=()
# Runs one step; a failing step is named at the end instead of stopping the others.
step() {
  local name=$1
  shift
  "$@" || failed+=("$name")
}
step "lint" bash tools/lint.sh
bash tools/build-loopback.sh

step "unit tests (ctest)" bash -c 'cd build && ctest --output-on-failure --timeout 120'
step "sanitizer run" bash tools/sanitize.sh
step "Windows check under Wine" bash tools/windows/check.sh
step "page and browser tests" node --test tests/page/ tests/browser/
# The end-to-end files take turns: each program draws on the CPU, and they would slow each other.
for file in tests/e2e/*.test.mjs; do
  step "$file" node --test "$file"
done
step "fuzzing" bash tools/fuzz.sh 20000
step "kill test" node tests/reliability/kill-test.mjs 50
step "release check" bash tools/release/check.sh build
if ((${#failed[@]})); then
  printf 'FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "every step passed"
