#!/bin/sh
# "ostrivan-dat check -q" against the load it does alone
# (ostrivan_tool_load_once), in fresh processes, on files that no edit makes
# and where every record but the first is warned of twice: brands, models or
# cars all with id 0 and an empty text (ostrivan_load_once repeats). The
# warnings must cost less than the load: prints, per file, the medians of
# time and peak resident memory and the ratios check_vs_load of both.
#   bench/check-vs-load.sh <build folder> [megabytes] [repetitions] [check options]
set -eu
build=${1:?usage: $0 <build folder> [megabytes] [repetitions] [check options]}
megabytes=${2:-10}
runs=${3:-5}
shift $(($# < 3 ? $# : 3))
once="$build/bench/ostrivan_load_once"
load="$build/bench/tool/ostrivan_tool_load_once"
tool="$build/tool/ostrivan-dat"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

. "$(dirname "$0")/timing.sh"

# Runs the command under GNU time, appending its peak resident kilobytes to
# the file named first; its output goes nowhere, as a terminal's would not
# count.
peak_into() {
    into=$1
    shift
    /usr/bin/time -f %M -a -o "$into" "$@" >/dev/null 2>&1 || true
}

# As the program writes them, a brand with an empty name takes 8 bytes, a
# model or car with an empty text 16.
for kind in brands models cars; do
    case $kind in
        brands) size=8 ;;
        *) size=16 ;;
    esac
    count=$((megabytes * 1000000 / size))
    file="$dir/$kind.dat"
    "$once" repeats "$kind" "$count" "$file"
    rm -f "$dir"/load_* "$dir"/check_*
    "$once" read "$file"  # the file in the page cache for all
    i=0
    while [ "$i" -lt "$runs" ]; do
        time_into "$dir/load_us" "$load" "$file"
        time_into "$dir/check_us" "$tool" check -q "$@" "$file" 2>/dev/null || true
        peak_into "$dir/load_kb" "$load" "$file"
        peak_into "$dir/check_kb" "$tool" check -q "$@" "$file"
        i=$((i + 1))
    done
    load_us=$(median "$dir/load_us")
    check_us=$(median "$dir/check_us")
    load_kb=$(median "$dir/load_kb")
    check_kb=$(median "$dir/check_kb")
    echo "$kind: records=$count bytes=$(wc -c <"$file") runs=$runs"
    echo "  time: load_median_us=$load_us check_median_us=$check_us check_vs_load=$(ratio "$check_us" "$load_us")"
    echo "  peak: load_median_kb=$load_kb check_median_kb=$check_kb check_vs_load=$(ratio "$check_kb" "$load_kb")"
done
