#!/bin/sh
# Adding COUNT 12-MP pictures (default 1000) to the photo prints editor,
# offscreen: seconds until every thumbnail is shown, the longest time the
# event loop was blocked, peak RSS. The pictures are hard links to the
# 12-MP JPEGs (without EXIF thumbnails) of bench/thumbnails.sh, so every row
# is decoded from its own path; they come from the page cache.
#
#   bench/editor.sh [COUNT]
#
# Last line: seconds=S blocked_ms_max=B rss_mb=R
set -eu

cd "$(dirname "$0")/.."
BUILD=${BUILD:-build-bench}
DATA=${DATA:-/tmp/lumora-bench-thumbnails}
COUNT=${1:-1000}
DISTINCT=${DISTINCT:-40}

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_BUILD_TESTS=OFF >/dev/null
fi
cmake -S . -B "$BUILD" -DLUMORA_BUILD_BENCH=ON >/dev/null
cmake --build "$BUILD" -j2 --target bench_Thumbnails bench_Editor lumora_demo >/dev/null
"$BUILD/bench/bench_Thumbnails" make "$DATA" "$DISTINCT"

links="$DATA/editor-$COUNT"
if [ ! -d "$links" ]; then
    mkdir -p "$links"
    set -- "$DATA"/plain/*.jpg
    i=0
    while [ "$i" -lt "$COUNT" ]; do
        for source in "$@"; do
            [ "$i" -lt "$COUNT" ] || break
            ln "$source" "$links/$(printf %05d "$i").jpg"
            i=$((i + 1))
        done
    done
fi
cat "$DATA"/plain/*.jpg >/dev/null
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
result=$(QT_QPA_PLATFORM=offscreen "$BUILD/bench/bench_Editor" add "$links" "$COUNT" "$BUILD/demo")
echo "$result"
echo "$result" | sed 's/^rows=[0-9]* //'
