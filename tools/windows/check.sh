#!/usr/bin/env bash
# Builds the core, the Win32 platform layer and their tests for Windows with mingw-w64 and runs them under Wine.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=build-windows
mkdir -p "$out/include"
ln -sfn /usr/include/nlohmann "$out/include/nlohmann"
cmake -S . -B "$out" -G Ninja -DCMAKE_TOOLCHAIN_FILE=tools/windows/mingw-w64.cmake -DLUMIKIN_BUILD_SHELL=OFF -DLUMIKIN_WITH_SODIUM=OFF \
  -DLUMIKIN_NLOHMANN_INCLUDE="$PWD/$out/include" -DLUMIKIN_GTEST_SOURCE=/usr/src/googletest >/dev/null
cmake --build "$out" --target unit_tests platform_tests
export WINEPREFIX="$PWD/$out/wineprefix" WINEDEBUG=-all
wine "$out/tests/unit_tests.exe"
# Real windows on Wine's display-less driver, with or without an X server around.
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
# The desktop (explorer) reads the driver once, as it starts; one still running from before the
# setting, from the first run or from reg's own start-up, fails every window made on it. Waiting
# for that Wine session to end lets the tests start a desktop that reads the setting.
wineserver -w
wine "$out/tests/platform_tests.exe"
