#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -eu
packages=(build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev libpng-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          libfreetype-dev fonts-dejavu-core)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q "${missing[@]}"
