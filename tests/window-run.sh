#!/usr/bin/env bash
# Plays the front end in the game's real window on the X server xvfb-run gives:
# clicks at surface points times the window scale, a screenshot of the window,
# and the game's exit status in OUT/status ("killed" when it had to be ended).
# Usage: window-run.sh GAME DATA OUT
set -u
game=$1 data=$2 out=$3
scale=2

export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy   # exact pixels, no sound device
unset SDL_VIDEODRIVER
"$game" --data "$data" --scale "$scale" > "$out/game.out" 2> "$out/game.err" &
pid=$!

finish() {
    # Gives the game 5 seconds to end by itself before ending it.
    for _ in $(seq 50); do
        kill -0 "$pid" 2> /dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2> /dev/null; then
        kill "$pid"
        wait "$pid" 2> /dev/null
        echo killed > "$out/status"
    else
        wait "$pid"
        echo $? > "$out/status"
    fi
}

window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Beamset$' | head -n 1)
if [ -z "$window" ]; then
    echo "no window" > "$out/error"
    finish
    exit 0
fi

# A click at surface point (x, y); the screens act within a few frames.
click() {
    xdotool mousemove --window "$window" $(($1 * scale)) $(($2 * scale)) click 1
    sleep 0.5
}

# The pointer enters the window before the first click: a first click that
# also brought the pointer in was seen to be lost.
xdotool mousemove --window "$window" 0 0
sleep 0.5
click 160 120   # the intro's centred backdrop (the title's picture, if the intro already ended)
click 219 190   # title: main menu, the button centred on (W - 1) - 100 from y (H - 1) - 60, 22 high
import -window "$window" "$out/menu.png"
click 240 89    # main menu: options, the label centred on x 240 from y 80, 18 high
click 247 109   # music up, the arrow centred on (247, 109)
click 298 229   # leave: the label ending at (W - 20, H - 20); options.dat written, the main menu again
click 160 199   # main menu: back, the label centred on x 160 from y 190
click 219 220   # title: exit, the button from y (H - 1) - 30
finish
