#!/usr/bin/env bash
# Checks the C++ code against .clang-format, the core's includes against its layers
# (tools/check-layers.mjs) and the JavaScript with ESLint (eslint.config.js).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
node tools/check-layers.mjs
npx --no-install eslint
