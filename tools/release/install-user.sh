#!/usr/bin/env bash
# Installs a release archive for this user alone, in the layout the program updates by itself:
#   ~/.local/lib/lumikin/<version>/   the archive's tree
#   ~/.local/bin/lumikin              a link to the current version's program
# plus the launcher and icons where the desktop finds them. uninstall-user.sh takes it away again.
#   bash install-user.sh lumikin-<version>-linux-x86_64.tar.gz [PREFIX]   (PREFIX: ~/.local)
set -euo pipefail
archive=${1:?usage: install-user.sh lumikin-VERSION-linux-x86_64.tar.gz [PREFIX]}
prefix=${2:-$HOME/.local}
name=$(basename "$archive")
version=${name#lumikin-}
version=${version%-linux-x86_64.tar.gz}
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+([-+][0-9A-Za-z.+-]+)?$ ]] || { echo "not a release archive: $name" >&2; exit 2; }

versions="$prefix/lib/lumikin"
mkdir -p "$versions" "$prefix/bin"
work=$(mktemp -d "$versions/.incoming-XXXXXX")
trap 'rm -rf "$work"' EXIT
tar -xzf "$archive" -C "$work" --no-same-owner
[ -x "$work/lumikin-$version-linux-x86_64/bin/lumikin" ] || { echo "no program in $name" >&2; exit 2; }
rm -rf "${versions:?}/$version"
mv "$work/lumikin-$version-linux-x86_64" "$versions/$version"
ln -sfn "../lib/lumikin/$version/bin/lumikin" "$prefix/bin/.lumikin.next"
mv -T "$prefix/bin/.lumikin.next" "$prefix/bin/lumikin"

# The launcher points at the link, which every update moves on to the new version.
share=${XDG_DATA_HOME:-$prefix/share}
mkdir -p "$share/applications"
sed "s|^Exec=.*|Exec=\"$prefix/bin/lumikin\"|" "$versions/$version/share/applications/com.lumikin.app.desktop" \
  > "$share/applications/com.lumikin.app.desktop"
for icon in "$versions/$version"/share/icons/hicolor/*/apps/com.lumikin.app.png; do
  size=$(basename "$(dirname "$(dirname "$icon")")")
  mkdir -p "$share/icons/hicolor/$size/apps"
  cp "$icon" "$share/icons/hicolor/$size/apps/"
done
echo "Lumikin $version: $prefix/bin/lumikin"
