#!/usr/bin/env bash
# Plays a route in the game's real window on the X server xvfb-run gives:
# clicks and drags at surface points times the window scale, screenshots of
# the window, and the game's exit status in OUT/status ("killed" when it had
# to be ended).
# Usage: window-run.sh GAME DATA OUT SCALE ROUTE
# ROUTE has one step a line, in landscape surface pixels:
#   click X Y | drag X1 Y1 X2 Y2 | shot NAME.png
set -u
. "$(dirname "$0")/end-game.sh"
game=$1 data=$2 out=$3 scale=$4 route=$5

export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy   # exact pixels, no sound device
# The window's pixels go to X directly, not through OpenGL: SDL would otherwise
# load the GL driver to present them and unload it again, and the driver's
# leftovers could then be neither named nor suppressed by LeakSanitizer.
export SDL_FRAMEBUFFER_ACCELERATION=0
unset SDL_VIDEODRIVER
"$game" --data "$data" --scale "$scale" > "$out/game.out" 2> "$out/game.err" &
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
    shot)
        settle
        import -window "$window" "$out/$a" ;;
    *)
        echo "bad route line: $verb" > "$out/error" ;;
    esac
done < "$route"
finish
