#!/usr/bin/env bash
# Installs the Debian packages a purpose needs, only those that are missing:
#
#   scripts/install-deps.sh game             the desktop game, its tools and data (make run)
#   scripts/install-deps.sh tests            the test suite and benchmarks
#   scripts/install-deps.sh window           the real-window test (a virtual X server)
#   scripts/install-deps.sh web              the browser build and its tests
#   scripts/install-deps.sh fuzz             the libFuzzer targets
#
# Several purposes may be named at once; every purpose includes the game's.
# apt-get runs as root, or through sudo otherwise.
set -eu

game=(build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev libpng-dev
      libfreetype-dev fonts-dejavu-core)
# dpkg-dev and file serve `make package`; the validators check what `make install` lays out.
tests=(libgtest-dev libgmock-dev libbenchmark-dev
       dpkg-dev file desktop-file-utils appstream)
# A virtual X server, clicks and keys into the window and its screenshot,
# and setxkbmap and xkbcomp for the keyboard's layout there. Their
# recommended packages (desktop fonts, Ghostscript) are not needed.
window=(xvfb xauth xdotool imagemagick x11-xkb-utils)
# The compiler, the browser, the music renderer; nodejs and npm only when no
# Node.js is on the PATH (it may come from elsewhere, with its own npm).
web=(emscripten chromium openmpt123 sox vorbis-tools curl bzip2)
# libFuzzer with its sanitizers comes with Debian's clang 14.
fuzz=(clang-14 libclang-rt-14-dev)

usage() {
    echo "usage: scripts/install-deps.sh PURPOSE... (game, tests, window, web, fuzz)" >&2
    exit 2
}

[ $# -gt 0 ] || usage
wanted=("${game[@]}")
recommends_too=()
web_modules=0
for purpose in "$@"; do
    case "$purpose" in
        game) ;;
        tests) recommends_too+=("${tests[@]}") ;;
        window) wanted+=("${window[@]}") ;;
        web)
            wanted+=("${web[@]}")
            command -v node >/dev/null 2>&1 || wanted+=(nodejs)
            command -v npm >/dev/null 2>&1 || wanted+=(npm)
            web_modules=1 ;;
        fuzz) wanted+=("${fuzz[@]}") ;;
        *) echo "install-deps: unknown purpose '$purpose'" >&2; usage ;;
    esac
done

missing_of() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}
# The game's and the tests' packages come with what they recommend, as a
# developer's machine has them; the tools of the other purposes without.
missing=($(missing_of "${recommends_too[@]}"))
missing_tools=($(missing_of "${wanted[@]}"))

install_web_modules() {
    # The page tests' driver, pinned in tests/web/package-lock.json.
    local here
    here=$(cd "$(dirname "$0")/.." && pwd)
    [ -d "$here/tests/web/node_modules/playwright-core" ] ||
        (cd "$here/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
}

if [ ${#missing[@]} -gt 0 ] || [ ${#missing_tools[@]} -gt 0 ]; then
    all=("${missing[@]}" "${missing_tools[@]}")
    if [ "$(id -u)" -eq 0 ]; then
        sudo=()
    elif command -v sudo >/dev/null 2>&1; then
        sudo=(sudo)
    else
        echo "install-deps: needs root or sudo to install these Debian packages: ${all[*]}" >&2
        exit 1
    fi
    echo "Installing: ${all[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q
    for p in "${all[@]}"; do
        candidate=$(apt-cache policy "$p" 2>/dev/null | sed -n 's/^ *Candidate: *//p')
        if [ -z "$candidate" ] || [ "$candidate" = "(none)" ]; then
            echo "install-deps: package not available: $p" >&2
            exit 1
        fi
    done
    [ ${#missing_tools[@]} -eq 0 ] ||
        "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing_tools[@]}"
    [ ${#missing[@]} -eq 0 ] || "${sudo[@]}" apt-get install -y -q "${missing[@]}"
fi
[ $web_modules -eq 0 ] || install_web_modules
