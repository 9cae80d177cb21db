#!/bin/sh
# An album of 100 pages holding 400 different 12-MP pictures, offscreen:
# peak RSS, the median time to show another page, the longest time the event
# loop was blocked while paging. The pictures are hard links to the 12-MP
# JPEGs of bench/thumbnails.sh, so every place holds a picture of its own
# path (decoded and cached on its own); they come from the page cache.
# Before the last line: the time to decode the 400 display images against
# vipsthumbnail making the same images with two threads, as a ratio.
#
#   bench/album.sh
#
# Last line: rss_mb=R page_switch_ms_median=M blocked_ms_max=B
set -eu

cd "$(dirname "$0")/.."
BUILD=${BUILD:-build-bench}
DATA=${DATA:-/tmp/lumora-bench-thumbnails}
DISTINCT=${DISTINCT:-40}
COUNT=400

. bench/pictures.sh
bench_build bench_Album lumora_demo
links="$DATA/album-$COUNT"
bench_links "$links" "$COUNT"
cat "$DATA"/plain/*.jpg >/dev/null
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
out=$(QT_QPA_PLATFORM=offscreen "$BUILD/bench/bench_Album" switch "$links" "$BUILD/demo")
ours=$(echo "$out" | sed -n 's/^decode_s=//p')

# The peer: vipsthumbnail makes display-size images (within 750 x 700, as
# the album's pages hold) of the same 400 files, two processes of one
# thread each, as our loader runs two threads here.
seconds() {
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}
vips_run() {
    peer=$(mktemp -d)
    files=$(ls "$links"/*.jpg)
    half=$(( $(echo "$files" | wc -l) / 2 ))
    VIPS_CONCURRENCY=1 vipsthumbnail -s 750x700 -o "$peer/%s.jpg" $(echo "$files" | head -n "$half") &
    VIPS_CONCURRENCY=1 vipsthumbnail -s 750x700 -o "$peer/%s.jpg" $(echo "$files" | tail -n +"$((half + 1))")
    wait
    rm -rf "$peer"
}
echo "$out" | sed '$d'
if command -v vipsthumbnail >/dev/null; then
    theirs=$(seconds vips_run)
    echo "display images of $COUNT pictures, 2 threads: ours ${ours}s, vipsthumbnail ${theirs}s, ratio $(echo "scale=3; $ours / $theirs" | bc)"
else
    echo "display images of $COUNT pictures, 2 threads: ours ${ours}s, vipsthumbnail n/a"
fi
echo "$out" | tail -n 1 | bench_tag
