#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# dpkg-dev and file serve `make package`; the validators check what `make install` lays out.
set -eu
packages=(build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev libpng-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          libfreetype-dev fonts-dejavu-core
          dpkg-dev file desktop-file-utils appstream)
# The window test: a virtual X server, clicks into the window and its screenshot.
# Their recommended packages (desktop fonts, Ghostscript) are not needed.
window_tools=(xvfb xauth xdotool imagemagick)
missing_of() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}
missing=($(missing_of "${packages[@]}"))
missing_tools=($(missing_of "${window_tools[@]}"))
[ ${#missing[@]} -eq 0 ] && [ ${#missing_tools[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]} ${missing_tools[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
[ ${#missing[@]} -eq 0 ] || $sudo apt-get install -y -q "${missing[@]}"
[ ${#missing_tools[@]} -eq 0 ] || $sudo apt-get install -y -q --no-install-recommends "${missing_tools[@]}"
