#!/usr/bin/env bash
# Benchmarks of the program: the scan, read all, write all and the DAC calibration against the
# paced simulator (ratio to the wire floor, and the longest stall of the window's thread),
# processor time while connected and idle for 60 s, start-up time to the first paint, and peak
# memory over a session. Prints a summary table (Markdown) at the end.
# Options: --idle SECONDS (default 60), --runs N (default 5).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
idle=60
runs=5
while [ $# -gt 0 ]; do
    case $1 in
        --idle) idle=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        *) echo "usage: $0 [--idle SECONDS] [--runs N]" >&2; exit 2 ;;
    esac
done
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

cmake -S "$root" -B "$build" -G Ninja >/dev/null
nice cmake --build "$build" -j2 --target vantor px27-sim program_bench
vantor=$build/apps/vantor/vantor
sim=$build/apps/px27_sim/px27-sim

work=$(mktemp -d)
sim_pid=
cleanup() {
    if [ -n "$sim_pid" ]; then
        kill "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
    exec 3>&- || true
    rm -rf "$work"
}
trap cleanup EXIT

echo "== scan, read all, write all, DAC calibration through the window (pty, 38400 baud, 2 ms turnaround)"
"$build/bench/program_bench" --runs "$runs" | tee "$work/program_bench.txt"

echo "== start-up to the first paint ($runs runs)"
startup_ms=$(python3 - "$vantor" "$runs" <<'PY'
import os, statistics, subprocess, sys, time
vantor, runs = sys.argv[1], int(sys.argv[2])
env = dict(os.environ, VANTOR_FIRST_PAINT="exit")
times = []
for _ in range(runs):
    start = time.time() * 1000
    p = subprocess.run([vantor], env=env, capture_output=True, text=True, timeout=60)
    for line in p.stderr.splitlines():
        if line.startswith("first-paint-epoch-ms "):
            times.append(int(line.split()[1]) - start)
print("%.0f %.0f %.0f" % (statistics.median(times), min(times), max(times)))
PY
)
echo "median min max (ms): $startup_ms"

# The simulator on a pseudo-terminal, pinned as port 1 in a private ports folder; its console
# reads a FIFO this shell keeps open, so it never sees the end of its input.
mkdir "$work/ports"
mkfifo "$work/console"
exec 3<>"$work/console"
"$sim" --ports "$work/ports" --port 1 --board-file "$work/board.bin" <"$work/console" \
    >"$work/sim.out" 2>&1 &
sim_pid=$!
for _ in $(seq 50); do [ -e "$work/ports/com1" ] && break; sleep 0.1; done

# Runs a script; prints "user system maxrss_kB elapsed" of the program.
run_script() {
    local name=$1
    shift
    printf '%s\n' "$@" >"$work/$name.txt"
    /usr/bin/time -f "%U %S %M %e" -o "$work/$name.time" \
        "$vantor" --script "$work/$name.txt" --ports "$work/ports" >"$work/$name.out" 2>&1
    grep -q '"event":"window"' "$work/$name.out" || { echo "$name: no dump" >&2; cat "$work/$name.out" >&2; }
    cat "$work/$name.time"
}
status_of() { grep '"event":"window"' "$work/$1.out" | tail -1 | sed 's/.*"status":"\([^"]*\)".*/\1/'; }

echo "== processor time while connected and idle for ${idle} s"
base=$(run_script idle0 "click Command1_find_com" "dump" "quit")
echo "connect only: $base  (status: $(status_of idle0))"
long=$(run_script idle "click Command1_find_com" "wait $((idle * 1000))" "dump" "quit")
echo "connect + ${idle} s idle: $long  (status: $(status_of idle))"
idle_cpu=$(python3 -c "
b=list(map(float,'$base'.split())); l=list(map(float,'$long'.split()))
cpu=(l[0]+l[1])-(b[0]+b[1]); print('%.2f %.2f' % (cpu, 100*cpu/$idle))")
echo "idle processor seconds, percent of one core: $idle_cpu"

echo "== peak memory over a session (connect, read all, write all)"
session=$(run_script session "click Command1_find_com" "click Command_read_all" \
    "click Command_write_all" "dump" "quit")
echo "session: $session  (status: $(status_of session))"

scan_line=$(grep '^scan' "$work/program_bench.txt")
read_line=$(grep '^read all' "$work/program_bench.txt")
write_line=$(grep '^write all' "$work/program_bench.txt")
dac_line=$(grep '^DAC calibration' "$work/program_bench.txt")
compare_line=$(grep '^board vs file' "$work/program_bench.txt")
batch_line=$(grep '^batch: a board' "$work/program_bench.txt")
set -- $startup_ms
startup_median=$1
set -- $idle_cpu
idle_s=$1 idle_pct=$2
set -- $session
rss_mb=$(python3 -c "print('%.1f' % ($3/1024))")

echo
echo "| Measure | Result |"
echo "|---|---|"
set -- $read_line
echo "| Read all ($3 exchanges), median time / wire floor | $4 / $5, ratio $6 |"
set -- $write_line
echo "| Write all ($3 exchanges), median time / wire floor | $4 / $5, ratio $6 |"
set -- $compare_line
echo "| Board compared with a file (${@:4:1} exchanges), median time / wire floor | ${@:5:1} / ${@:6:1}, ratio ${@:7:1}, longest stall ${@: -1} |"
set -- $batch_line
echo "| Batch, one board: read all, write all, read back (${@:4:1} exchanges), median time / wire floor | ${@:5:1} / ${@:6:1}, ratio ${@:7:1}, longest stall ${@: -1} |"
stalls=$(for l in "$scan_line" "$read_line" "$write_line"; do set -- $l; echo -n "${@: -1} "; done)
set -- $dac_line
echo "| Longest stall of the window's thread: scan, read all, write all, DAC calibration | ${stalls}${@: -1} |"
echo "| Processor time connected and idle, ${idle} s (meter timers on) | ${idle_s} s (${idle_pct} % of one core) |"
echo "| Start-up to the first paint (median of $runs) | ${startup_median} ms |"
echo "| Peak memory (max RSS), connect + read all + write all | ${rss_mb} MB |"
