#!/bin/sh
# A load in a fresh process against reading the same file in a fresh
# process: both pay for starting, page faults and exit, as Open does the
# first time. Runs each step interleaved, prints the medians and the ratio.
#   bench/fresh-process-load.sh <build folder> [cars] [repetitions]
set -eu
build=${1:?usage: $0 <build folder> [cars] [repetitions]}
cars=${2:-1000000}
runs=${3:-11}
tool="$build/bench/ostrivan_load_once"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
file="$dir/inventory.dat"
"$tool" make "$cars" "$file"

elapsed_us() {
    start=$(date +%s%N)
    "$tool" "$1" "$file"
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: >"$dir/read"
: >"$dir/load"
"$tool" read "$file"  # the file in the page cache for both
i=0
while [ "$i" -lt "$runs" ]; do
    elapsed_us read >>"$dir/read"
    elapsed_us load >>"$dir/load"
    i=$((i + 1))
done
read_us=$(median <"$dir/read")
load_us=$(median <"$dir/load")
echo "cars=$cars runs=$runs read_median_us=$read_us load_median_us=$load_us ratio=$(awk "BEGIN { printf \"%.2f\", $load_us / $read_us }")"
