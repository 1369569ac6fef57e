#!/usr/bin/env bash
# Configures and builds build-loopback/: the program as a test build whose update manifest and
# gallery are on a server on loopback, trusting the test authority made in build-loopback/test-ca/,
# and whose updates must be signed with the test key pair made in build-loopback/test-key/.
# The port is fixed for this checkout, so checkouts side by side on one machine do not collide.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-loopback
port=$((40000 + $(printf '%s' "$PWD" | cksum | cut -d' ' -f1) % 20000))
bash tools/test-ca.sh "$out/test-ca"
mkdir -p "$out/test-key"
[ -f "$out/test-key/test.key" ] || minisign -G -W -p "$out/test-key/test.pub" -s "$out/test-key/test.key" >/dev/null
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMIKIN_BUILD_TESTS=OFF \
  -DLUMIKIN_UPDATER_ENDPOINT="https://localhost:$port/lumikin/latest.json" \
  -DLUMIKIN_TLS_CA_FILE="$PWD/$out/test-ca/ca.pem" \
  -DLUMIKIN_UPDATER_PUBKEY="$(base64 -w0 "$out/test-key/test.pub")" -DLUMIKIN_VERSION_OVERRIDE= >/dev/null
cmake --build "$out" --target lumikin
