#!/usr/bin/env bash
# The release check of the test command: packages the build twice with one SOURCE_DATE_EPOCH and
# compares the files, then looks at them with Debian's own tools: lintian (no error, no warning),
# desktop-file-validate on the launcher and on the autostart entry the program writes,
# appstreamcli on the metainfo and hardening-check on the packaged program.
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

bash tools/release/package.sh "$build" "$work/first" >/dev/null
bash tools/release/package.sh "$build" "$work/second" >/dev/null
for package in "$work"/first/*; do
  check "$(basename "$package") byte-identical in two runs" cmp "$package" "$work/second/$(basename "$package")"
done

deb=$(echo "$work"/first/*.deb)
check "lintian" lintian --fail-on error,warning --no-tag-display-limit "$deb"
dpkg-deb -x "$deb" "$work/root"
check "launcher" desktop-file-validate "$work/root/usr/share/applications/com.lumikin.app.desktop"
cmake --build "$build" --target lumikin_autostart_entry >/dev/null
XDG_CONFIG_HOME="$work/config" "$build/tests/lumikin_autostart_entry" /usr/bin/lumikin
check "autostart entry" desktop-file-validate "$work/config/autostart/lumikin.desktop"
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
