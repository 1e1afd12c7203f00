#!/usr/bin/env bash
# Builds the loader's fuzzer and runs it for SECONDS (default 60) over a
# corpus seeded with every fixture file of the tests and a few generated
# files. Further arguments go to libFuzzer, e.g. -jobs=4 -workers=4.
# A finding is saved in build/fuzz/findings/; copy it to
# tests/data/fixtures/ so that the normal tests load it from then on.
# fuzz/run.sh imports [SECONDS] fuzzes the JSON and SQLite imports
# instead, SECONDS each, seeded with the exports of the same files.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"

target=load
if [ "${1:-}" = imports ]; then
    target=imports
    shift
fi
seconds=${1:-60}
shift || true
build=build/fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "$(nproc)"
mkdir -p "$build/corpus" "$build/seeds" "$build/findings"
"$build/fuzz/ostrivan_fuzz_seeds" "$build/seeds"
find tests -path '*/fixtures/*' -type f -exec cp {} "$build/seeds/" \;

# New inputs go to the first folder; the seeds stay as they are. libFuzzer
# writes the logs of its jobs into the folder it runs in.
cd "$build"
if [ "$target" = imports ]; then
    for format in json sqlite; do
        mkdir -p "corpus-$format" "seeds-$format"
        for seed in seeds/*; do
            ./tool/ostrivan-dat export "$seed" -f "$format" -o "seeds-$format/$(basename "$seed").$format" \
                2>/dev/null || true
        done
        dict=()
        [ "$format" = json ] && dict=(-dict=../../fuzz/json.dict)
        "./fuzz/ostrivan_${format}_import_fuzzer" "corpus-$format" "seeds-$format" "${dict[@]}" \
            -rss_limit_mb=512 -timeout=2 -max_total_time="$seconds" \
            -artifact_prefix="findings/$format-" -print_final_stats=1 "$@"
    done
    exit 0
fi
./fuzz/ostrivan_load_fuzzer corpus seeds \
    -dict=../../fuzz/prefix.dict -rss_limit_mb=256 -timeout=2 -max_total_time="$seconds" \
    -artifact_prefix=findings/ -print_final_stats=1 "$@"
