#!/usr/bin/env bash
# Benchmarks of the calibration records store: 100,000 records of a real calibration's size
# (100 audit entries each; or --records N) on an SQLite file and on a throw-away PostgreSQL
# server (scripts/postgres-for-tests.sh), then the history list of one board (the filter by board
# ID) and the write of one record, median, p95 and max. Goals: the list under 50 ms, a write
# under 5 ms.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
records=100000
boards=1000
while [ $# -gt 0 ]; do
    case $1 in
        --records) records=$2; shift 2 ;;
        --boards) boards=$2; shift 2 ;;
        *) echo "usage: $0 [--records N] [--boards B]" >&2; exit 2 ;;
    esac
done

if [ ! -f "$build/build.ninja" ]; then cmake -S "$root" -B "$build" -G Ninja >/dev/null; fi
nice cmake --build "$build" -j2 --target records_bench
bench=$build/bench/records_bench

work=$(mktemp -d)
cleanup() {
    "$root/scripts/postgres-for-tests.sh" stop "$work/postgres" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

echo "== SQLite file"
"$bench" --store "$work/records.sqlite" --records "$records" --boards "$boards" | tee "$work/sqlite.txt"
echo "== PostgreSQL server (a throw-away cluster on 127.0.0.1)"
url=$("$root/scripts/postgres-for-tests.sh" start "$work/postgres")
"$bench" --store "$url" --records "$records" --boards "$boards" | tee "$work/postgres.txt"

row() {
    local name=$1 file=$2
    local list write
    list=$(grep '^list by board ID' "$file" | awk '{print $6 " / " $9 " / " $12}')
    write=$(grep '^write one record' "$file" | awk '{print $5 " / " $8 " / " $11}')
    echo "| $name | $list | $write |"
}
echo
echo "| store ($records records, $boards boards) | list by board ID, ms (median / p95 / max) | write one record, ms (median / p95 / max) |"
echo "|---|---|---|"
row "SQLite file" "$work/sqlite.txt"
row "PostgreSQL 15, 127.0.0.1" "$work/postgres.txt"
