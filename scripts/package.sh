#!/usr/bin/env bash
# Builds the game's Debian package into build/ (cpack -G DEB), shows its
# fields and files and what lintian says of it (failing on any error or
# warning), and with --try installs it on this machine (dpkg -i),
# starts the installed game in scripted mode from an unrelated folder, removes
# the package again and checks that nothing of it is left. --try needs root
# and changes this machine's installed packages for a minute.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
cmake --build "$BUILD" -j2
cd "$BUILD"
cpack -G DEB
DEB="$(ls -t "$BUILD"/nightshaft_*_*.deb | head -n 1)"
dpkg-deb -f "$DEB"
dpkg-deb -c "$DEB" | awk '{print $6}' | grep -v '/Data/.' 
echo "made: $DEB"
lintian --pedantic --fail-on error,warning "$DEB"

if [ "${1:-}" != "--try" ]; then exit 0; fi
if dpkg-query -W nightshaft >/dev/null 2>&1; then
  echo "nightshaft is installed already; remove it first (apt-get remove nightshaft)" >&2
  exit 1
fi
apt-get install -y -qq "$DEB" >/dev/null
FILES="$(dpkg -L nightshaft)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
printf '500 tap 13\n1200 tap 49\n2500 screenshot %s/play.png\n2600 tap 27\n' "$WORK" > "$WORK/script"
(cd "$WORK" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy KESTA_SCRIPT="$WORK/script" XDG_DATA_HOME="$WORK/data" /usr/games/nightshaft)
test -s "$WORK/play.png" && test -s "$WORK/data/nightshaft/last.demo"
echo "the installed game played from $WORK and recorded into its XDG folder"
apt-get remove -y -qq nightshaft >/dev/null
left=0
while read -r f; do
  # Shared folders (/usr, /usr/share/icons/hicolor/...) stay for other packages.
  if [ -f "$f" ] || { [ -d "$f" ] && [[ "$f" == *nightshaft* ]]; }; then echo "left behind: $f" >&2; left=1; fi
done <<< "$FILES"
[ $left -eq 0 ] && echo "removed: nothing of the package is left"
exit $left
