#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a fixed number of inputs from its seed
# corpus in tests/fuzz/corpus/<target>/, so a run is the same length on every machine.
# A crash fails the run; libFuzzer leaves the input as crash-* in build-fuzz/findings/.
#   bash tools/fuzz.sh [runs per target, default 20000]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-20000}"
out=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMIKIN_FUZZ=ON \
  -DLUMIKIN_BUILD_SHELL=OFF -DLUMIKIN_BUILD_TESTS=OFF >/dev/null
cmake --build "$out"

status=0
mkdir -p "$out/findings"
for corpus in tests/fuzz/corpus/*/; do
  target="$(basename "$corpus")_fuzz"
  # New inputs go to a scratch folder, never into the committed seeds.
  scratch="$(mktemp -d)"
  if ! (cd "$out/findings" && "../tests/fuzz/$target" -runs="$runs" -seed=1 -max_len=65536 \
          -print_final_stats=0 "$scratch" "$OLDPWD/$corpus" 2>"$target.log"); then
    echo "fuzz: $target found a fault:" >&2
    # The sanitizer's report from its first line, or the log's end when there is none.
    { grep -A40 -m1 -E '^==[0-9]+==ERROR|^SUMMARY|deadly signal' "$out/findings/$target.log" ||
        tail -40 "$out/findings/$target.log"; } >&2
    status=1
  else
    echo "fuzz: $target: $runs runs, nothing found"
  fi
  rm -rf "$scratch"
done
exit $status
