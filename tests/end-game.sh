# Sourced by the window scripts. end_game PID OUT TENTHS waits up to TENTHS
# tenths of a second for the game to end by itself, ends it when it has not,
# and writes its exit status to OUT/status ("killed" when it had to be ended).
end_game() {
    local pid=$1 out=$2 tenths=$3
    for _ in $(seq "$tenths"); do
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
