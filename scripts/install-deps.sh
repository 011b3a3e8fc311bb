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
# make fuzz: libFuzzer with its sanitizers comes with Debian's clang 14.
fuzz_tools=(clang-14 libclang-rt-14-dev)
# The browser build and its tests: the compiler, the browser, the music renderer.
web_tools=(emscripten chromium nodejs npm openmpt123 sox vorbis-tools curl bzip2)
missing_of() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}
missing=($(missing_of "${packages[@]}"))
missing_tools=($(missing_of "${window_tools[@]}" "${fuzz_tools[@]}"))
# Node.js may come from elsewhere than Debian (with its own npm): only ask for it when missing.
web_wanted=()
for p in "${web_tools[@]}"; do
    case "$p" in nodejs|npm) command -v "${p/nodejs/node}" >/dev/null 2>&1 && continue ;; esac
    web_wanted+=("$p")
done
missing_tools+=($(missing_of "${web_wanted[@]}"))
install_web_modules() {
    # The page tests' driver, pinned in tests/web/package-lock.json.
    local here
    here=$(cd "$(dirname "$0")/.." && pwd)
    [ -d "$here/tests/web/node_modules/playwright-core" ] || (cd "$here/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
}
if [ ${#missing[@]} -eq 0 ] && [ ${#missing_tools[@]} -eq 0 ]; then
    install_web_modules
    exit 0
fi
echo "Installing: ${missing[*]} ${missing_tools[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
[ ${#missing[@]} -eq 0 ] || $sudo apt-get install -y -q "${missing[@]}"
[ ${#missing_tools[@]} -eq 0 ] || $sudo apt-get install -y -q --no-install-recommends "${missing_tools[@]}"
install_web_modules
