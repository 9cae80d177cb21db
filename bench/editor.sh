#!/bin/sh
# Adding COUNT 12-MP pictures (default 1000) to the photo prints editor,
# offscreen: seconds until every row is in (what a drop of pictures from
# the browser waits for), seconds until every thumbnail is shown, the longest time the
# event loop was blocked, peak RSS. The pictures are hard links to the
# 12-MP JPEGs (without EXIF thumbnails) of bench/thumbnails.sh, so every row
# is decoded from its own path; they come from the page cache.
#
#   bench/editor.sh [COUNT]
#
# NO_BUILD=1 takes the programs already built in $BUILD.
# Last line: added_s=A seconds=S blocked_ms_max=B rss_mb=R
set -eu

cd "$(dirname "$0")/.."
BUILD=${BUILD:-build-bench}
DATA=${DATA:-/tmp/lumora-bench-thumbnails}
COUNT=${1:-1000}
DISTINCT=${DISTINCT:-40}

. bench/pictures.sh
if [ "${NO_BUILD:-}" = 1 ]; then
    "$BUILD/bench/bench_Thumbnails" make "$DATA" "$DISTINCT"
else
    bench_build bench_Editor lumora_demo
fi
links="$DATA/editor-$COUNT"
bench_links "$links" "$COUNT"
cat "$DATA"/plain/*.jpg >/dev/null
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
result=$(QT_QPA_PLATFORM=offscreen "$BUILD/bench/bench_Editor" add "$links" "$COUNT" "$BUILD/demo")
echo "$result"
echo "$result" | sed 's/^rows=[0-9]* //'
