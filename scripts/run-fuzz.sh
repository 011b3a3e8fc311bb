#!/usr/bin/env bash
# Runs each fuzzer for a bounded time, one at a time, and ends with one table.
#   run-fuzz.sh FUZZ_BUILD BUILD SECONDS WORK [TARGET...]
# Inputs the fuzzers find go to WORK/corpus/<target>, crashes, leaks and
# undefined behaviour to WORK/findings/<target>; the repository is only read
# (its fuzz/corpus/<target> seeds). WORK/ledger.tsv adds up every run.
# FUZZ_TIMEOUT (seconds of wall time for one input, 10 by default) is worth
# raising when the fuzzer runs at low priority beside other work: a starved
# input is otherwise reported as a hang. FUZZ_RUNS, when set, also ends each
# run after that many inputs. The exit status is 1 when this run found anything.
set -u
fuzz_build=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
seconds=$3
mkdir -p "$4"
work=$(cd "$4" && pwd)
shift 4
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(btm tga wad text map structure savedgame options script)
here=$(cd "$(dirname "$0")/.." && pwd)

if [ ! -d "$work/seeds" ]; then
    "$here/scripts/fuzz-seeds.sh" "$build" "$work/seeds.tmp" && mv "$work/seeds.tmp" "$work/seeds"
fi

rows=()
found=0
for t in "${targets[@]}"; do
    fuzzer=$fuzz_build/fuzz-$t
    [ -x "$fuzzer" ] || { echo "run-fuzz: no $fuzzer" >&2; exit 2; }
    corpus=$work/corpus/$t
    findings=$work/findings/$t
    mkdir -p "$corpus" "$findings" "$work/seeds/$t"
    log=$work/logs/$t-$(date +%Y%m%d-%H%M%S).log
    mkdir -p "$work/logs"
    before=$(ls "$findings" | wc -l)
    # The first directory receives what the run finds; the others are only read.
    (cd "$work" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
        "$fuzzer" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-10}" ${FUZZ_RUNS:+-runs="$FUZZ_RUNS"} -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus" "$work/seeds/$t" "$here/fuzz/corpus/$t") >"$log" 2>&1
    # libFuzzer stops with a non-zero status on a finding or when it cannot start.
    [ $? -eq 0 ] || found=1
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    new=$(ls -t "$findings" | head -n $(( $(ls "$findings" | wc -l) - before )))
    crashes=0 leaks=0 ub=0
    for f in $new; do
        case "$f" in
        leak-*) leaks=$((leaks + 1)) ;;
        *) if grep -q "runtime error:" "$log"; then ub=$((ub + 1)); else crashes=$((crashes + 1)); fi ;;
        esac
    done
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$(date +%FT%T)" "$t" "${runs:-0}" "${speed:-0}" "$crashes" "$leaks" "$ub" >>"$work/ledger.tsv"
    rows+=("$(printf '%-10s %14s %10s %8s %6s %6s' "$t" "${runs:-0}" "${speed:-0}" "$crashes" "$leaks" "$ub")")
    [ -z "$new" ] || found=1
    [ -z "$new" ] || echo "run-fuzz: $t found $(echo $new | wc -w) input(s), see $findings and $log"
done

echo
printf '%-10s %14s %10s %8s %6s %6s\n' target executions "exec/s" crashes leaks UB
for r in "${rows[@]}"; do echo "$r"; done
echo "(this run, $seconds s per target)"
echo
echo "every run in $work/ledger.tsv:"
awk -F'\t' '{ n[$2] += $3; c[$2] += $5; l[$2] += $6; u[$2] += $7 }
    END { printf "%-10s %14s %8s %6s %6s\n", "target", "executions", "crashes", "leaks", "UB";
          for (t in n) printf "%-10s %14d %8d %6d %6d\n", t, n[t], c[t], l[t], u[t] }' "$work/ledger.tsv"
# A run that found anything fails.
exit $found
