#!/bin/sh
# Loads in fresh processes, as Open does the first time and as the file tool
# does every time: each pays for starting, page faults and exit. Runs each
# step interleaved and prints the medians and two ratios:
#   load_vs_read   a load (ostrivan_load_once load) against reading the file
#                  in 4096-byte blocks (ostrivan_load_once read);
#   check_vs_floor "ostrivan-dat check -q" against its floor, a process that
#                  reads the file through and writes as much fresh memory as
#                  the loaded inventory keeps (ostrivan_load_floor).
#   bench/fresh-process-load.sh <build folder> [cars] [repetitions]
set -eu
build=${1:?usage: $0 <build folder> [cars] [repetitions]}
cars=${2:-1000000}
runs=${3:-11}
once="$build/bench/ostrivan_load_once"
floor="$build/bench/ostrivan_load_floor"
tool="$build/tool/ostrivan-dat"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
file="$dir/inventory.dat"
"$once" make "$cars" "$file"
held=$("$once" held "$file")

. "$(dirname "$0")/timing.sh"

"$once" read "$file"  # the file in the page cache for all
i=0
while [ "$i" -lt "$runs" ]; do
    time_into "$dir/read" "$once" read "$file"
    time_into "$dir/load" "$once" load "$file"
    time_into "$dir/floor" "$floor" "$file" "$held"
    time_into "$dir/check" "$tool" check -q "$file"
    i=$((i + 1))
done
read_us=$(median "$dir/read")
load_us=$(median "$dir/load")
floor_us=$(median "$dir/floor")
check_us=$(median "$dir/check")
echo "cars=$cars runs=$runs held_bytes=$held"
echo "read_median_us=$read_us load_median_us=$load_us load_vs_read=$(ratio "$load_us" "$read_us")"
echo "floor_median_us=$floor_us check_median_us=$check_us check_vs_floor=$(ratio "$check_us" "$floor_us")"
