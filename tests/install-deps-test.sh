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

# The real tools the script uses, and the stand-ins, made once: a system is a
# directory with bin/ linked to them (with sudo or without) and its own uid,
# installed, unavailable and calls files, which the stand-ins find from the
# path they were started by. They are plain sh and start no other program.
tools=$work/tools
mkdir -p "$tools/bin"
ln -s "$(command -v bash)" "$(command -v env)" "$(command -v dirname)" "$(command -v grep)" \
    "$(command -v sed)" "$(command -v cat)" "$(command -v mkdir)" "$tools/bin/"
cat > "$tools/bin/id" <<'EOF'
#!/bin/sh
read -r uid < "${0%/bin/*}/uid"
echo "$uid"
EOF
# Installed: every name listed in DIR/installed.
cat > "$tools/bin/dpkg-query" <<'EOF'
#!/bin/sh
for name; do :; done
while read -r line; do
    [ "$line" = "$name" ] && printf 'install ok installed'
done < "${0%/bin/*}/installed"
exit 0
EOF
cat > "$tools/bin/apt-cache" <<'EOF'
#!/bin/sh
echo "$2:"
candidate=1.0
while read -r line; do
    [ "$line" = "$2" ] && candidate="(none)"
done < "${0%/bin/*}/unavailable"
echo "  Candidate: $candidate"
EOF
cat > "$tools/bin/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $*" >> "${0%/bin/*}/calls"
EOF
# Node.js is there, and the page tests' driver too, so that web asks for no npm run.
printf '#!/bin/sh\nexit 0\n' > "$tools/bin/node"
printf '#!/bin/sh\nexit 0\n' > "$tools/bin/npm"
chmod +x "$tools"/bin/{id,dpkg-query,apt-cache,apt-get,node,npm}
cp -a "$tools/bin" "$tools/bin-sudo"
cat > "$tools/bin-sudo/sudo" <<'EOF'
#!/bin/sh
echo "sudo $1" >> "${0%/bin/*}/calls"
"$@"
EOF
chmod +x "$tools/bin-sudo/sudo"

make_system() {   # make_system DIR (uid) (with sudo: yes|no)
    local dir=$1 uid=$2 with_sudo=$3
    mkdir "$dir"
    if [ "$with_sudo" = yes ]; then ln -s "$tools/bin-sudo" "$dir/bin"; else ln -s "$tools/bin" "$dir/bin"; fi
    echo "$uid" > "$dir/uid"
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
xvfb xauth xdotool imagemagick x11-xkb-utils emscripten chromium openmpt123 sox vorbis-tools curl bzip2 clang-14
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
