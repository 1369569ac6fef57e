#!/usr/bin/env bash
# The release check of the test command: builds the packages twice, from BUILD and from a copy of
# the source with new file times in another folder (as a second clone would), and compares the
# files; then looks at them with Debian's own tools: lintian (no tag at info level or above),
# lintian's copyright checks on the copyright file, desktop-file-validate on the launcher and on
# the autostart entry the program writes, appstreamcli on the metainfo and hardening-check on the
# packaged program.
#   bash tools/release/check.sh [BUILD (build)]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
failed=()
check() {
  local name=$1
  shift
  if "$@"; then echo "ok: $name"; else failed+=("$name"); echo "FAILED: $name"; fi
}

# The source as a fresh clone of this tree holds it: every tracked or new file, checked out anew,
# beside a copy of the pinned npm packages; built with the settings BUILD was configured with, in
# the same place inside it (moc's output reaches the headers by a path from the build folder).
second_build() {
  local copy="$work/source" setting value settings=() place
  place=$(realpath --relative-to=. "$build")
  [[ $place != ../* ]] || place=build
  mkdir -p "$copy"
  git ls-files -z -co --exclude-standard | tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xmf - -C "$copy"
  cp -r node_modules "$copy/"
  touch "$copy/node_modules/.package-lock.json" # installed after package-lock.json, as npm leaves it
  for setting in CMAKE_BUILD_TYPE LUMIKIN_WERROR LUMIKIN_VERSION_OVERRIDE LUMIKIN_UPDATER_ENDPOINT \
                 LUMIKIN_UPDATER_PUBKEY LUMIKIN_TLS_CA_FILE; do
    value=$(sed -n "s/^$setting:[A-Z]*=//p" "$build/CMakeCache.txt")
    settings+=("-D$setting=$value")
  done
  if ! { cmake -S "$copy" -B "$copy/$place" -G Ninja -DLUMIKIN_BUILD_TESTS=OFF "${settings[@]}" &&
         bash tools/release/package.sh "$copy/$place" "$work/second"; } >"$work/second-build.log" 2>&1; then
    tail -40 "$work/second-build.log" >&2
    return 1
  fi
}
# Names what differs inside two archives that should have been the same.
tell_differences() {
  mkdir -p "$work/diff/a" "$work/diff/b"
  tar -xzf "$1" -C "$work/diff/a" && tar -xzf "$2" -C "$work/diff/b" && diff -rq "$work/diff/a" "$work/diff/b" >&2
  return 1
}

bash tools/release/package.sh "$build" "$work/first" >/dev/null
check "second build from a copy of the source" second_build
for package in "$work"/first/*; do
  other="$work/second/$(basename "$package")"
  check "$(basename "$package") byte-identical from two folders" cmp "$package" "$other" 2>/dev/null
  if [[ $package == *.tar.gz ]] && ! cmp -s "$package" "$other"; then tell_differences "$package" "$other" || true; fi
done

deb=$(echo "$work"/first/*.deb)
check "lintian" lintian --fail-on error,warning,info --display-level ">=info" --tag-display-limit 0 "$deb"

# lintian reads a copyright file as machine-readable only in a source package: one is made of the
# files the copyright file speaks of (this tree, the page libraries as they ship, the JSON headers).
copyright_as_source() {
  local tree="$work/copyright/lumikin-0" file
  mkdir -p "$tree/debian/source" "$tree/nlohmann"
  git ls-files -z -c | tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$tree"
  for file in $(node -e 'console.log(Object.values(require("./page/vendor-map.json")).join("\n"))') \
              three/LICENSE @pixiv/three-vrm/LICENSE @pixiv/three-vrm-animation/LICENSE; do
    cp --parents "node_modules/$file" "$tree"
  done
  cp -r /usr/include/nlohmann/. "$tree/nlohmann/"
  cp tools/release/debian/copyright tools/release/debian/changelog "$tree/debian/"
  echo "3.0 (native)" > "$tree/debian/source/format"
  printf 'Source: lumikin\nMaintainer: %s\n\nPackage: lumikin\nArchitecture: amd64\nDescription: -\n -\n' \
    "$(sed -n 's/^Upstream-Contact: //p' tools/release/debian/copyright)" > "$tree/debian/control"
  (cd "$work/copyright" && dpkg-source -b lumikin-0 >/dev/null 2>&1) &&
    lintian --fail-on error,warning,info,pedantic --display-level ">=pedantic" --tag-display-limit 0 \
      -C debian/copyright,debian/copyright/dep5 "$work"/copyright/*.dsc
}
check "copyright file" copyright_as_source
# Every part compiled in is named, with the holders its package names today.
copyright_names_parts() {
  local copyright=tools/release/debian/copyright package holder
  grep -q "earcut" "$copyright" && grep -q "nlohmann/json" "$copyright" || return 1
  for package in three @pixiv/three-vrm @pixiv/three-vrm-animation; do
    holder=$(sed -n 's/^Copyright \((c)\|©\) *//p' "node_modules/$package/LICENSE" | head -1)
    grep -qF "$holder" "$copyright" || { echo "not in the copyright file: $package, $holder" >&2; return 1; }
  done
}
check "copyright names every part compiled in" copyright_names_parts
dpkg-deb -x "$deb" "$work/root"
check "launcher" desktop-file-validate "$work/root/usr/share/applications/com.lumikin.app.desktop"
cmake --build "$build" --target lumikin_autostart_entry >/dev/null
XDG_CONFIG_HOME="$work/config" "$build/tests/lumikin_autostart_entry" /usr/bin/lumikin
check "autostart entry" desktop-file-validate "$work/config/autostart/lumikin.desktop"
packaged_icons() {
  local size
  for size in 16 22 24 32 48 64 128 256; do
    [ -f "$work/root/usr/share/icons/hicolor/${size}x$size/apps/com.lumikin.app.png" ] || return 1
  done
  [ -f "$work/root/usr/share/icons/hicolor/scalable/apps/com.lumikin.app.svg" ]
}
check "icons at every size and scalable" packaged_icons
no_comment_section() { ! readelf -S "$work/root/usr/bin/lumikin" | grep -q '\.comment'; }
check "no .comment section" no_comment_section
check "metainfo" appstreamcli validate --no-net "$work/root/usr/share/metainfo/com.lumikin.app.metainfo.xml"
# Debian 12's C start files carry no control-flow note, so the linker drops it from every program
# there (Debian's own included) and hardening-check cannot see it; the branch targets the
# compiler's -fcf-protection marks are looked for instead.
check "hardening" hardening-check --nocfprotection "$work/root/usr/bin/lumikin"
cf_protected() { [ "$(objdump -d --no-show-raw-insn "$1" | grep -c endbr64)" -gt 0 ]; }
check "control-flow protection" cf_protected "$work/root/usr/bin/lumikin"

# A per-user install from the .tar.gz and its removal: the program's files go, settings and
# models stay unless asked, an autostart entry of the .deb's program is left alone.
user_install_round_trip() {
  local home="$work/home" tarball
  as_user() { env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME HOME="$home" "$@"; }
  tarball=$(echo "$work"/first/*.tar.gz)
  mkdir -p "$home/.config/com.lumikin.app" "$home/.local/share/com.lumikin.app/models"
  echo '{}' > "$home/.config/com.lumikin.app/config.json"
  touch "$home/.local/share/com.lumikin.app/models/mine.vrm"
  as_user bash tools/release/install-user.sh "$tarball" >/dev/null
  [ -x "$home/.local/bin/lumikin" ] && [ -f "$home/.local/share/icons/hicolor/256x256/apps/com.lumikin.app.png" ] || return 1
  as_user "$build/tests/lumikin_autostart_entry" "$home/.local/bin/lumikin"
  as_user bash tools/release/uninstall-user.sh >/dev/null
  local gone kept
  for gone in .local/bin/lumikin .local/lib/lumikin .local/share/applications/com.lumikin.app.desktop \
              .local/share/icons/hicolor/48x48/apps/com.lumikin.app.png .config/autostart/lumikin.desktop; do
    [ ! -e "$home/$gone" ] || { echo "left behind: $gone" >&2; return 1; }
  done
  for kept in .config/com.lumikin.app/config.json .local/share/com.lumikin.app/models/mine.vrm; do
    [ -e "$home/$kept" ] || { echo "removed: $kept" >&2; return 1; }
  done
  as_user "$build/tests/lumikin_autostart_entry" /usr/bin/lumikin
  as_user bash tools/release/uninstall-user.sh --all >/dev/null
  [ -f "$home/.config/autostart/lumikin.desktop" ] && [ ! -e "$home/.config/com.lumikin.app" ] &&
    [ ! -e "$home/.local/share/com.lumikin.app" ]
}
check "per-user install removed" user_install_round_trip

if ((${#failed[@]})); then
  printf 'release check failed: %s\n' "${failed[@]}" >&2
  exit 1
fi
