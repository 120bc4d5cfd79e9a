#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing fontedit need, when missing.
# Setting up never removes a package the machine has: a package written "a|b" is present when either
# is installed (fontforge-nox and the FontForge window program, which Debian marks as conflicting,
# both give the fontforge command the tests run) and only the first is installed otherwise; and
# apt-get is told to stop rather than remove anything.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev libgl-dev libfontconfig-dev
    libfreetype-dev
    libgtest-dev libgmock-dev libbenchmark-dev libx11-dev libxext-dev libxdamage-dev libxfixes-dev libxcb1-dev zlib1g-dev
    fonts-ipafont-gothic
    libtifiles-dev "fontforge-nox|fontforge" xfonts-utils pcf2bdf
    libticalcs-dev libticables-dev libusb-1.0-0-dev
    xfonts-base fonts-misaki fonts-creep2 fonts-dejavu-core
    xvfb xauth xdotool imagemagick git openbox x11-utils
    desktop-file-utils shared-mime-info
    clang libclang-rt-14-dev clang-format
)

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

missing=()
for entry in "${packages[@]}"; do
    IFS='|' read -r -a twins <<<"$entry"
    present=false
    for package in "${twins[@]}"; do
        installed "$package" && present=true && break
    done
    $present || missing+=("${twins[0]}")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Run this as root or install sudo: apt-get needs root." >&2; exit 1; }
    as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends --no-remove "${missing[@]}"
