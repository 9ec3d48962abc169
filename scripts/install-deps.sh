#!/usr/bin/env bash
# Installs every Debian package that building and testing Tandro needs.
# Idempotent: prints nothing and touches nothing when all are present.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config ccache ca-certificates
    juce-modules-source
    libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev
    libfreetype-dev libfontconfig1-dev libasound2-dev libcurl4-openssl-dev
    libpng-dev libjpeg-dev fonts-dejavu-core
    libgtest-dev libbenchmark-dev
    python3 openssl
    libhwy-dev libfftw3-dev
    xvfb xauth x11-utils matchbox-window-manager
    jalv jackd2 libjack-jackd2-dev lilv-utils lv2-dev
    groff perl netpbm libtiff-tools poppler-utils
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" > /dev/null
