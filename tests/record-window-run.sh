#!/usr/bin/env bash
# Plays input into the game's real window on the X server xvfb-run gives,
# while the game (started by this script with the given command, which is
# expected to record itself and to end after a number of frames) runs on the
# real clock. The game's exit status goes to OUT/status.
# Usage: record-window-run.sh OUT STEPS GAME [ARGUMENT...]
# STEPS has one step a line, in window pixels:
#   click X Y | drag X1 Y1 X2 Y2 | wheel up|down X Y | key NAME (as xdotool names it)
#   | move X Y (the mouse, no button held)
set -u
. "$(dirname "$0")/end-game.sh"
out=$1 steps=$2
shift 2

export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy   # no sound device
export SDL_FRAMEBUFFER_ACCELERATION=0                     # as tests/window-run.sh, for LeakSanitizer
unset SDL_VIDEODRIVER
"$@" > "$out/game.out" 2> "$out/game.err" &
pid=$!

window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Beamset$' | head -n 1)
if [ -z "$window" ]; then
    echo "no window" > "$out/error"
else
    # Keys go to the window that has the keyboard; there is no window manager to give it.
    xdotool windowfocus --sync "$window" 2> /dev/null
    xdotool mousemove --window "$window" 0 0
    sleep 0.5
    while read -r verb a b c d; do
        case "$verb" in
        click)
            xdotool mousemove --window "$window" "$a" "$b" click 1
            sleep 0.5 ;;
        drag)
            xdotool mousemove --window "$window" "$a" "$b" mousedown 1
            sleep 0.2
            xdotool mousemove --window "$window" "$c" "$d"
            sleep 0.2
            xdotool mouseup 1
            sleep 0.3 ;;
        wheel)
            xdotool mousemove --window "$window" "$b" "$c" click "$([ "$a" = up ] && echo 4 || echo 5)"
            sleep 0.3 ;;
        key)
            xdotool key "$a"
            sleep 0.3 ;;
        move)
            xdotool mousemove --window "$window" "$a" "$b"
            sleep 0.3 ;;
        *)
            echo "bad step: $verb" > "$out/error" ;;
        esac
    done < "$steps"
fi
# The game ends by itself after its frames; a game that does not is ended.
end_game "$pid" "$out" 300
