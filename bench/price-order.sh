#!/bin/sh
# `lumora-lab order price` of a saved order of COUNT photo lines (default
# 40000), once with every line naming the same picture and once with each
# line naming a picture of its own (hard links to the 12-MP JPEGs of
# bench/thumbnails.sh, so every path is read on its own). The peer reads the
# same headers: vipsheader over the COUNT paths (libvips-tools; n/a without).
#
#   bench/price-order.sh [COUNT]
#
# NO_BUILD=1 takes the programs already built in $BUILD.
# Last line: one_s=A many_s=B vipsheader_s=C (seconds)
set -eu

cd "$(dirname "$0")/.."
BUILD=${BUILD:-build-bench}
DATA=${DATA:-/tmp/lumora-bench-thumbnails}
COUNT=${1:-40000}
DISTINCT=${DISTINCT:-40}

. bench/pictures.sh
if [ "${NO_BUILD:-}" = 1 ]; then
    "$BUILD/bench/bench_Thumbnails" make "$DATA" "$DISTINCT"
else
    bench_build bench_PriceOrder lumora-lab lumora_demo
fi
links="$DATA/price-$COUNT"
bench_links "$links" "$COUNT"
cat "$DATA"/plain/*.jpg >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
ls "$DATA"/plain/*.jpg | head -n 1 > "$work/one.list"
find "$links" -name '*.jpg' | sort > "$work/many.list"
"$BUILD/bench/bench_PriceOrder" "$work/one.zqs" "$BUILD/demo" "$work/one.list" "$COUNT"
"$BUILD/bench/bench_PriceOrder" "$work/many.zqs" "$BUILD/demo" "$work/many.list" "$COUNT"
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); $COUNT lines"

seconds() {
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}
price() {  # SAVED
    "$BUILD/src/apps/lumora-lab/lumora-lab" order price "$1" --app-dir "$BUILD/demo/"
}
headers() {
    xargs vipsheader < "$work/many.list"
}
best() {  # COMMAND ARG...
    low=
    for run in 1 2 3; do
        t=$(seconds "$@")
        if [ -z "$low" ] || [ "$(echo "$t < $low" | bc)" -eq 1 ]; then low=$t; fi
    done
    echo "$low"
}
one=$(best price "$work/one.zqs")
many=$(best price "$work/many.zqs")
peer=n/a
command -v vipsheader >/dev/null && peer=$(best headers)
echo "one picture: ${one}s; $COUNT pictures: ${many}s; vipsheader of the $COUNT: ${peer}s"
echo "one_s=$one many_s=$many vipsheader_s=$peer"
