#!/bin/sh
# CSV import in fresh processes against sqlite3 importing the same file into
# memory, and how import grows with the car count. Each round runs every step
# at every size, so a busy machine slows all of them alike; prints per size
# the medians and import_vs_sqlite, then per step up in size how much more
# time import takes for how many more cars (1.00 is linear).
#   bench/csv-import-vs-sqlite.sh <build folder> [repetitions] [cars ...]
# With BASELINE=<an ostrivan-dat> set, that tool is timed in the same rounds
# too, to compare a change with what came before it.
set -eu
command -v sqlite3 >/dev/null || { echo "$0: needs the sqlite3 command (apt-get install sqlite3)" >&2; exit 2; }
build=${1:?usage: $0 <build folder> [repetitions] [cars ...]}
runs=${2:-7}
shift $(($# < 2 ? $# : 2))
sizes=${*:-100000 1000000 10000000}
once="$build/bench/ostrivan_load_once"
tool="$build/tool/ostrivan-dat"
baseline=${BASELINE:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

for cars in $sizes; do
    "$once" make "$cars" "$dir/inventory.dat"
    "$tool" export "$dir/inventory.dat" -f csv -o "$dir/cars$cars.csv"
done
rm -f "$dir/inventory.dat"

. "$(dirname "$0")/timing.sh"
# The output of the step before is gone and on disk first: a save would
# otherwise wait for its writes or pay for deleting it.
before_each() {
    rm -f "$dir/out.dat"
    sync
}

i=0
while [ "$i" -lt "$runs" ]; do
    for cars in $sizes; do
        csv="$dir/cars$cars.csv"
        time_into "$dir/import$cars" "$tool" import "$csv" -q -o "$dir/out.dat"
        time_into "$dir/sqlite$cars" sqlite3 :memory: ".import --csv $csv cars"
        if [ -n "$baseline" ]; then time_into "$dir/baseline$cars" "$baseline" import "$csv" -q -o "$dir/out.dat"; fi
    done
    i=$((i + 1))
done

echo "runs=$runs"
previous=
for cars in $sizes; do
    import_us=$(median "$dir/import$cars")
    sqlite_us=$(median "$dir/sqlite$cars")
    line="cars=$cars import_median_us=$import_us sqlite_median_us=$sqlite_us"
    line="$line import_vs_sqlite=$(ratio "$import_us" "$sqlite_us")"
    if [ -n "$baseline" ]; then
        baseline_us=$(median "$dir/baseline$cars")
        line="$line baseline_median_us=$baseline_us import_vs_baseline=$(ratio "$import_us" "$baseline_us")"
    fi
    if [ -n "$previous" ]; then
        growth=$(awk "BEGIN { printf \"%.2f\", ($import_us / $previous_us) / ($cars / $previous) }")
        line="$line growth_vs_cars=$growth"
    fi
    echo "$line"
    previous=$cars
    previous_us=$import_us
done
