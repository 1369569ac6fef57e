#!/usr/bin/env bash
# Sets everything up, builds and runs every test: core unit tests (here and, cross-compiled,
# under Wine), network tests against HTTPS on loopback, page module tests, browser tests of the
# page and end-to-end tests of the real program under Xvfb (some as the loopback test build);
# the build treats warnings as errors, the unit tests also run under the sanitizers, and the
# C++ format and ESLint are checked.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh -DLUMIKIN_WERROR=ON
status=0
bash tools/lint.sh || status=1
bash tools/build-loopback.sh

(cd build && ctest --output-on-failure --timeout 120) || status=1
bash tools/sanitize.sh || status=1
bash tools/windows/check.sh || status=1
node --test tests/page/ tests/browser/ || status=1
# The end-to-end files take turns: each program draws on the CPU, and they would slow each other.
for file in tests/e2e/*.test.mjs; do
  node --test "$file" || status=1
done
bash tools/fuzz.sh 20000 || status=1
node tests/reliability/kill-test.mjs 50 || status=1
exit $status
