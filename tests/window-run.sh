#!/usr/bin/env bash
# Plays a route in the game's real window on the X server xvfb-run gives:
# clicks and drags at surface points times the window scale, keys,
# screenshots of the window, and the game's exit status in OUT/status
# ("killed" when it had to be ended).
# Usage: window-run.sh GAME DATA OUT SCALE ROUTE [GAME-OPTION...]
# ROUTE has one step a line, in landscape surface pixels:
#   click X Y | drag X1 Y1 X2 Y2 | shot NAME.png | look NAME.png | key NAME | quit
# shot waits for the picture to hold still first, look takes it at once (a
# level in play never holds still). key presses the key a US keyboard has for
# NAME, a script's key name (space, left, right, home, or one character), by
# its place, whatever the layout types there. quit asks the game to end as a
# window's close does (SDL takes SIGTERM as one).
# With LAYOUT set (a layout name for setxkbmap) the keyboard gets that layout
# before the game starts, and OUT/layout.txt says what each key place types
# then ("<place> <keycode> <symbol>" a line). The X server must run with
# -noreset: it would put its first layout back when setxkbmap disconnects.
set -u
. "$(dirname "$0")/end-game.sh"
game=$1 data=$2 out=$3 scale=$4 route=$5
shift 5

# "<place> <keycode> <symbol>" for every key of the server's keymap, the
# symbol being what the key types without a modifier.
key_places() {
    xkbcomp -xkb "$DISPLAY" - 2> /dev/null | awk '
        /^[ \t]*<[A-Za-z0-9+-]+>[ \t]*=[ \t]*[0-9]+;/ {
            place = $1; gsub(/[<>]/, "", place); code = $3; sub(/;.*/, "", code); codes[place] = code; place = ""
        }
        /^[ \t]*key[ \t]+</ { place = $2; gsub(/[<>]/, "", place); body = "" }
        place != "" { body = body " " $0 }
        place != "" && /};/ {
            if (match(body, /[={][ \t]*\[[ \t]*[^] \t,]+/)) {
                symbol = substr(body, RSTART, RLENGTH); sub(/^.*\[[ \t]*/, "", symbol)
                if (place in codes) print place, codes[place], symbol
            }
            place = ""
        }'
}

# The keycodes by what the server's first layout (US under Xvfb) types
# there, read before LAYOUT is set.
declare -A us_keycode
while read -r place code symbol; do
    [ -z "${us_keycode[$symbol]:-}" ] && us_keycode[$symbol]=$code
done < <(key_places)
if [ -n "${LAYOUT:-}" ]; then
    setxkbmap -layout "$LAYOUT" 2> "$out/setxkbmap.err" || echo "setxkbmap -layout $LAYOUT failed" > "$out/error"
    key_places > "$out/layout.txt"
fi

# The X keycode of a script's key name on a US keyboard; empty if none.
us_key() {
    local symbol
    case "$1" in
    space) symbol=space ;;
    left) symbol=Left ;;
    right) symbol=Right ;;
    home) symbol=Home ;;
    .) symbol=period ;;
    ,) symbol=comma ;;
    [a-z0-9]) symbol=$1 ;;
    *) symbol="" ;;
    esac
    [ -n "$symbol" ] && echo "${us_keycode[$symbol]:-}"
}

export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy   # exact pixels, no sound device
# The window's pixels go to X directly, not through OpenGL: SDL would otherwise
# load the GL driver to present them and unload it again, and the driver's
# leftovers could then be neither named nor suppressed by LeakSanitizer.
export SDL_FRAMEBUFFER_ACCELERATION=0
unset SDL_VIDEODRIVER
"$game" --data "$data" --scale "$scale" "$@" > "$out/game.out" 2> "$out/game.err" &
pid=$!

# Gives the game 5 seconds to end by itself before ending it.
finish() { end_game "$pid" "$out" 50; }

window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Beamset$' | head -n 1)
if [ -z "$window" ]; then
    echo "no window" > "$out/error"
    finish
    exit 0
fi

# Waits until two pictures of the window a fifth of a second apart are the
# same (a fade has ended, a screen is up), a few tries at most: on a busy
# machine the game's frames fall behind and a fixed pause may not be enough.
settle() {
    local last="" now
    for _ in $(seq 8); do
        now=$(import -window "$window" rgb:- 2> /dev/null | md5sum)
        [ "$now" = "$last" ] && return
        last=$now
        sleep 0.2
    done
}

# The pointer enters the window before the first click: a first click that
# also brought the pointer in was seen to be lost.
xdotool mousemove --window "$window" 0 0
sleep 0.5
while read -r verb a b c d; do
    case "$verb" in
    click)
        xdotool mousemove --window "$window" $((a * scale)) $((b * scale)) click 1
        sleep 0.8 ;;
    drag)
        # Down, one move, up: each apart by a few frames, as a script's stroke is.
        xdotool mousemove --window "$window" $((a * scale)) $((b * scale)) mousedown 1
        sleep 0.2
        xdotool mousemove --window "$window" $((c * scale)) $((d * scale))
        sleep 0.2
        xdotool mouseup 1
        sleep 0.5 ;;
    key)
        # A number that is no key symbol's name is a keycode to xdotool.
        code=$(us_key "$a")
        if [ -z "$code" ]; then
            echo "no US key for: $a" > "$out/error"
        else
            xdotool key "$code"
        fi
        sleep 0.5 ;;
    shot)
        settle
        import -window "$window" "$out/$a" ;;
    look)
        import -window "$window" "$out/$a" ;;
    quit)
        kill -TERM "$pid" ;;
    *)
        echo "bad route line: $verb" > "$out/error" ;;
    esac
done < "$route"
finish
