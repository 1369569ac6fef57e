#!/usr/bin/env bash
# Removes a per-user install made by install-user.sh: every installed version, the link, the
# launcher, the icons and the autostart entry when it starts this install. Settings, models and
# the crash record stay unless --all is given.
#   bash uninstall-user.sh [--all] [PREFIX]   (PREFIX: ~/.local)
set -euo pipefail
all=false
if [ "${1:-}" = --all ]; then
  all=true
  shift
fi
prefix=${1:-$HOME/.local}
share=${XDG_DATA_HOME:-$prefix/share}
config=${XDG_CONFIG_HOME:-$HOME/.config}
state=${XDG_STATE_HOME:-$HOME/.local/state}
data=${XDG_DATA_HOME:-$HOME/.local/share}

link="$prefix/bin/lumikin"
versions="$prefix/lib/lumikin"
# Only what install-user.sh made: a link into the versions folder, never a program put there otherwise.
if [ -L "$link" ] && [[ $(readlink "$link") == ../lib/lumikin/* ]]; then
  rm -f "$link"
elif [ -e "$link" ]; then
  echo "left alone, not made by install-user.sh: $link" >&2
fi
rm -rf "${versions:?}"
rm -f "$share/applications/com.lumikin.app.desktop"
rm -f "$share"/icons/hicolor/*/apps/com.lumikin.app.png
# The entry a program of this install wrote; one written by the .deb's /usr/bin/lumikin stays.
entry="$config/autostart/lumikin.desktop"
if [ -f "$entry" ] && grep -qF -e "$prefix/bin/lumikin" -e "$versions/" "$entry"; then
  rm -f "$entry"
fi
if $all; then
  rm -rf "$config/com.lumikin.app" "$data/com.lumikin.app" "$state/com.lumikin.app"
  echo "Lumikin removed, with its settings and models"
else
  echo "Lumikin removed; settings ($config/com.lumikin.app) and models ($data/com.lumikin.app) kept"
fi
