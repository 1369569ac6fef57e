#!/usr/bin/env bash
# Sets everything up, builds and runs every test: core unit tests, page module tests,
# browser tests of the page and end-to-end tests of the real program under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh

status=0
(cd build && ctest --output-on-failure --timeout 120) || status=1
node --test --test-concurrency=1 tests/page/ tests/browser/ tests/e2e/ || status=1
exit $status
