#!/usr/bin/env bash
# scripts/install-deps.sh against a stand-in system: dpkg-query, apt-get,
# apt-cache, id and sudo are small scripts on a PATH of their own, so no
# package is ever installed. Each case prints one line; any failure exits 1.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
script=$here/scripts/install-deps.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# The real tools the script uses, and the stand-ins.
make_system() {   # make_system DIR (uid) (with sudo: yes|no)
    local dir=$1 uid=$2 with_sudo=$3 tool
    mkdir -p "$dir/bin"
    for tool in bash env dirname grep sed cat mkdir; do
        ln -s "$(command -v $tool)" "$dir/bin/$tool"
    done
    cat > "$dir/bin/id" <<EOF
#!$(command -v bash)
echo $uid
EOF
    # Installed: every name listed in DIR/installed.
    cat > "$dir/bin/dpkg-query" <<EOF
#!$(command -v bash)
name=\${@: -1}
grep -qx "\$name" "$dir/installed" && printf 'install ok installed'
exit 0
EOF
    cat > "$dir/bin/apt-cache" <<EOF
#!$(command -v bash)
echo "\$2:"
if grep -qx "\$2" "$dir/unavailable"; then echo "  Candidate: (none)"; else echo "  Candidate: 1.0"; fi
EOF
    cat > "$dir/bin/apt-get" <<EOF
#!$(command -v bash)
echo "apt-get \$*" >> "$dir/calls"
EOF
    if [ "$with_sudo" = yes ]; then
        cat > "$dir/bin/sudo" <<EOF
#!$(command -v bash)
echo "sudo \$1" >> "$dir/calls"
"\$@"
EOF
    fi
    # Node.js is there, and the page tests' driver too, so that web asks for no npm run.
    printf '#!%s\nexit 0\n' "$(command -v bash)" > "$dir/bin/node"
    cp "$dir/bin/node" "$dir/bin/npm"
    chmod +x "$dir"/bin/*
    : > "$dir/installed"
    : > "$dir/unavailable"
    : > "$dir/calls"
}

run() {   # run DIR PURPOSE...: status in DIR/status, streams in DIR/out and DIR/err
    local dir=$1
    shift
    (PATH="$dir/bin" "$script" "$@" > "$dir/out" 2> "$dir/err")
    echo $? > "$dir/status"
}

check() {   # check NAME CONDITION...
    local name=$1
    shift
    if "$@"; then echo "ok: $name"; else echo "FAILED: $name"; failures=$((failures + 1)); fi
}

lines() { wc -l < "$1"; }

everything="build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev libpng-dev libfreetype-dev
fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev dpkg-dev file desktop-file-utils appstream
xvfb xauth xdotool imagemagick emscripten chromium openmpt123 sox vorbis-tools curl bzip2 clang-14
libclang-rt-14-dev"

# Without root and without sudo: one line that says what it needs and names the packages.
s=$work/nosudo; make_system "$s" 1000 no
run "$s" game
check "no root, no sudo: non-zero" test "$(cat "$s/status")" -ne 0
check "no root, no sudo: one line" test "$(lines "$s/err")" -eq 1
check "no root, no sudo: names root or sudo and the packages" \
    grep -q "root or sudo.*libsdl2-dev.*libsdl2-mixer-dev" "$s/err"
check "no root, no sudo: apt-get never runs" test ! -s "$s/calls"

# A package the archive does not have stops the run with its name, before anything is installed.
s=$work/unavailable; make_system "$s" 0 no
echo libsdl2-mixer-dev > "$s/unavailable"
run "$s" game
check "unavailable package: non-zero" test "$(cat "$s/status")" -ne 0
check "unavailable package: named" grep -qx "install-deps: package not available: libsdl2-mixer-dev" "$s/err"
check "unavailable package: nothing installed" bash -c "! grep -q 'apt-get install' '$s/calls'"

# As root, only what is missing, and only the purpose's packages.
s=$work/game; make_system "$s" 0 no
echo "$everything" | tr ' ' '\n' | grep -v '^libsdl2' > "$s/installed"
run "$s" game
check "game: succeeds" test "$(cat "$s/status")" -eq 0
check "game: installs just the missing game packages" \
    grep -qx "apt-get install -y -q --no-install-recommends libsdl2-dev libsdl2-mixer-dev" "$s/calls"

s=$work/web; make_system "$s" 0 no
echo "$everything" | tr ' ' '\n' | grep -vx 'libgtest-dev\|chromium\|clang-14' > "$s/installed"
run "$s" tests web
check "tests web: succeeds" test "$(cat "$s/status")" -eq 0
check "tests web: the browser without recommends" grep -q "no-install-recommends.*chromium" "$s/calls"
check "tests web: the test libraries" grep -q "apt-get install -y -q libgtest-dev" "$s/calls"
check "tests web: no fuzzing compiler" bash -c "! grep -q clang-14 '$s/calls'"

# Through sudo when not root.
s=$work/sudo; make_system "$s" 1000 yes
echo "$everything" | tr ' ' '\n' | grep -vx 'xdotool' > "$s/installed"
run "$s" window
check "window through sudo: succeeds" test "$(cat "$s/status")" -eq 0
check "window through sudo: apt-get under sudo" grep -qx "sudo apt-get" "$s/calls"
check "window through sudo: xdotool" grep -q "install.*xdotool" "$s/calls"

# Nothing missing: nothing runs.
s=$work/none; make_system "$s" 1000 no
echo "$everything" | tr ' ' '\n' > "$s/installed"
run "$s" game tests window fuzz
check "nothing missing: succeeds without root" test "$(cat "$s/status")" -eq 0
check "nothing missing: no apt-get" test ! -s "$s/calls"

# Bad purposes.
s=$work/bad; make_system "$s" 0 no
run "$s" games
check "unknown purpose: status 2" test "$(cat "$s/status")" -eq 2
check "unknown purpose: named" grep -q "unknown purpose 'games'" "$s/err"
run "$s"
check "no purpose: status 2" test "$(cat "$s/status")" -eq 2

[ $failures -eq 0 ]
