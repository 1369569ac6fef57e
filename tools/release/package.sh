#!/usr/bin/env bash
# Makes the release packages (.deb and .tar.gz) of a build folder, reproducibly: every time stamp
# in them is the time of the commit built (SOURCE_DATE_EPOCH, unless already set), so two runs on
# one build give byte-identical files.
#   bash tools/release/package.sh [BUILD (build)] [OUT (BUILD/packages)]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
out=${2:-$build/packages}
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
# The staged files' modes go into the packages; a stricter umask would change them.
umask 022
cmake --build "$build" --target lumikin >/dev/null
mkdir -p "$out"
out=$(realpath "$out")
(cd "$build" && cpack -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
ls "$out"/*.deb "$out"/*.tar.gz
