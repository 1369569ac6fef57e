#!/usr/bin/env bash
# Sets everything up, builds and runs every test: core unit tests (here and, cross-compiled,
# under Wine), network tests against HTTPS on loopback, page module tests, browser tests of the
# page and end-to-end tests of the real program under Xvfb (some as the loopback test build);
# the build treats warnings as errors and the unit tests also run under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh -DLUMIKIN_WERROR=ON
bash tools/build-loopback.sh

status=0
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
