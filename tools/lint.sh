#!/usr/bin/env bash
# Checks the C++ code against .clang-format and the JavaScript with ESLint (eslint.config.js).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
npx --no-install eslint
