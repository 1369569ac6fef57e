#!/usr/bin/env bash
# Installs everything Lumikin needs to build and run on Debian 12; with --test, what its tests
# need as well. Safe to run again: apt and npm ci skip what is already there.
#   bash tools/setup.sh [--test]
set -euo pipefail
cd "$(dirname "$0")/.."

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-webengine-dev qt6-webengine-dev-tools libqt6opengl6-dev
  libgl-dev libgl1-mesa-dri libx11-dev libxcb1-dev libxcb-shape0-dev libbrotli-dev
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libcurl4-openssl-dev openssl
  libsodium-dev minisign libarchive-dev
  xvfb xauth openbox xcompmgr hsetroot xdotool x11-utils x11-xserver-utils xclip imagemagick trayer
  dbus at-spi2-core python3-gi gir1.2-atspi-2.0
  chromium fonts-noto-cjk qt6-translations-l10n
  mingw-w64 wine
  clang libclang-rt-14-dev clang-format x11-apps gnuplot-nox
)
# Only the test command's checks use these: Debian's package checks, and a Wayland session with
# XWayland and the toolkit's Wayland platform a user may have installed. Neither the program nor
# its package needs them.
TEST_PACKAGES=(
  lintian desktop-file-utils appstream devscripts
  weston xwayland qt6-wayland
)
if [ "${1:-}" = --test ]; then PACKAGES+=("${TEST_PACKAGES[@]}"); fi

missing=()
# Node.js may come from elsewhere (its own npm included); take Debian's only when there is none.
command -v node >/dev/null && command -v npm >/dev/null || PACKAGES+=(nodejs npm)
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root apt-get update
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y --no-install-recommends "${missing[@]}"
fi

if [ ! -d node_modules ] || ! npm ls --depth=0 >/dev/null 2>&1; then
  npm ci --no-audit --no-fund
fi
