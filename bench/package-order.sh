#!/bin/sh
# `lumora-lab order package` of a saved order of COUNT 12-MP pictures (default
# 70) next to the plain tools on the same bytes, in one run:
#   ziptype 1 (stored)     against cat + md5sum
#   ziptype 0 (compressed) against pigz -9 -z -p 2 + md5sum
# Pictures are those of bench/thumbnails.sh (without EXIF thumbnails).
#
#   bench/package-order.sh [COUNT]
#
# Last line: ratio_stored=X ratio_compressed=Y (ours over the tools')
set -eu

cd "$(dirname "$0")/.."
BUILD=${BUILD:-build-bench}
DATA=${DATA:-/tmp/lumora-bench-thumbnails}
COUNT=${1:-70}

command -v pigz >/dev/null || { echo "pigz is not installed" >&2; exit 1; }
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_BUILD_TESTS=OFF >/dev/null
fi
cmake -S . -B "$BUILD" -DLUMORA_BUILD_BENCH=ON >/dev/null
. bench/bench-context.sh
bench_require_release
cmake --build "$BUILD" -j2 --target bench_Thumbnails bench_OrderPackage lumora-lab lumora_demo >/dev/null
"$BUILD/bench/bench_Thumbnails" make "$DATA" "$COUNT"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
pictures=$(ls "$DATA"/plain/*.jpg | head -n "$COUNT")
"$BUILD/bench/bench_OrderPackage" "$work/order.zqs" "$BUILD/demo" $pictures
printf '%s' '{"name": "Bench", "email": "bench@example.invalid", "phone": "1", "zip": "1000", "city": "Budapest", "street": "Fo utca 1", "transport_id": -1}' > "$work/customer.json"
cat $pictures >/dev/null
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); $COUNT pictures, $(du -cm $pictures | tail -1 | cut -f1) MB"

seconds() {
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}
package() {  # ZIPTYPE
    mkdir -p "$work/out$1"
    "$BUILD/src/apps/lumora-lab/lumora-lab" order package "$work/order.zqs" --app-dir "$BUILD/demo/" \
        --customer "$work/customer.json" --out "$work/out$1" --ziptype "$1"
}
stored_tools() {
    cat $pictures > "$work/stored" && md5sum "$work/stored"
}
compressed_tools() {
    cat $pictures | pigz -9 -z -p 2 > "$work/compressed" && md5sum "$work/compressed"
}

# The best of three runs each, ours and the tools' taking turns, so that
# neither side alone pays for page-cache writeback.
best() {  # COMMAND ARG...
    low=
    for run in 1 2 3; do
        t=$(seconds "$@")
        rm -rf "$work"/out* "$work/stored" "$work/compressed"
        if [ -z "$low" ] || [ "$(echo "$t < $low" | bc)" -eq 1 ]; then low=$t; fi
    done
    echo "$low"
}
ours1=$(best package 1)
tools1=$(best stored_tools)
ours0=$(best package 0)
tools0=$(best compressed_tools)
echo "ziptype 1: ours ${ours1}s, cat + md5sum ${tools1}s"
echo "ziptype 0: ours ${ours0}s, pigz -9 -z -p 2 + md5sum ${tools0}s"
echo "ratio_stored=$(echo "scale=3; $ours1 / $tools1" | bc) ratio_compressed=$(echo "scale=3; $ours0 / $tools0" | bc)" | bench_tag
