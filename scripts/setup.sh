#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then
# configures the build folder. Sourced by play.sh and test.sh.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  libfreetype-dev libvorbis-dev libogg-dev zlib1g-dev libpng-dev espeak-ng xfonts-base fonts-dejavu-core
  # msgfmt makes the catalogs; their tests (data_tests, Translations.*) run msgfmt and xgettext
  gettext
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  desktop-file-utils appstream dpkg-dev file lintian man-db
  xvfb xauth libgl1-mesa-dri openbox
)
# A script that needs more (scripts/fuzz.sh: clang and its libFuzzer) names
# them in EXTRA_PACKAGES before sourcing this.
read -r -a extra <<< "${EXTRA_PACKAGES:-}"
PACKAGES+=("${extra[@]}")

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "These Debian packages are missing and this is not root, with no sudo to install them:" >&2
      echo "  ${missing[*]}" >&2
      echo "Install them as root (apt-get install ${missing[*]}), then run this again." >&2
      exit 1
    fi
    SUDO=(sudo)
  fi
  # sudo drops the environment: hand DEBIAN_FRONTEND over through env.
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"
# A build folder set up before keeps the generator it was made with.
GENERATOR=(-G Ninja)
if [ -f "$BUILD/CMakeCache.txt" ]; then GENERATOR=(); fi
cmake -S "$ROOT" -B "$BUILD" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
