#!/usr/bin/env bash
# Installs the Debian packages Pelicon needs to build, test and run under a virtual display, also
# for Windows (mingw-w64, Wine, and what building Qt from Debian's source needs).
# Only missing packages are installed; when everything is there it returns at once.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libftdi1-dev libusb-1.0-0-dev libasound2-dev
  libcli11-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev googletest
  xvfb xauth xdotool x11-utils x11-apps imagemagick openbox
  fonts-dejavu-core fonts-liberation2
  g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev perl locales
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
