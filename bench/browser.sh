#!/bin/sh
# The picture browser on a folder of 2000 files with real thumbnails for
# every picture ("forcethumbs" on), offscreen, against vipsthumbnail -s 60 on
# the same pictures with 2 threads (two processes on half the files each,
# VIPS_CONCURRENCY=1), in the same run. The folder holds 999 12-MP JPEGs, one
# damaged JPEG (cut to a third), 999 other files and one unreadable file,
# with accents and spaces in the names. The JPEGs are hard links to the
# DISTINCT noisy pictures of bench/thumbnails.sh (one path each, so nothing
# is decoded twice through a shared name); they come from the page cache.
# Half-way through a second listing the browser switches to a small folder,
# which must be listed at once while the old work stops.
#
#   bench/browser.sh
#
# Last line: ratio=X blocked_ms_max=B (X: our time to the last thumbnail
# over vipsthumbnail's).
set -eu

cd "$(dirname "$0")/.."
BUILD=${BUILD:-build-bench}
DATA=${DATA:-/tmp/lumora-bench-thumbnails}
DISTINCT=${DISTINCT:-40}

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_BUILD_TESTS=OFF >/dev/null
fi
cmake -S . -B "$BUILD" -DLUMORA_BUILD_BENCH=ON >/dev/null
. bench/bench-context.sh
bench_require_release
cmake --build "$BUILD" -j2 --target bench_Thumbnails bench_Browser >/dev/null
"$BUILD/bench/bench_Thumbnails" make "$DATA" "$DISTINCT"
vips=$(command -v vipsthumbnail || true)
if [ -z "$vips" ]; then
    echo "vipsthumbnail is missing (Debian package libvips-tools)" >&2
    exit 1
fi

folder="$DATA/browser-2000"
small="$DATA/browser-small"
if [ ! -d "$folder" ]; then
    mkdir -p "$folder.new"
    set -- "$DATA"/plain/*.jpg
    i=0
    while [ "$i" -lt 999 ]; do
        for source in "$@"; do
            [ "$i" -lt 999 ] || break
            ln "$source" "$folder.new/kép $(printf %04d "$i") árvíztűrő tükörfúrógép.jpg"
            printf 'jegyzet %d\n' "$i" > "$folder.new/jegyzet $(printf %04d "$i") ő.txt"
            i=$((i + 1))
        done
    done
    head -c "$(( $(stat -c %s "$1") / 3 ))" "$1" > "$folder.new/sérült kép.jpg"
    cp "$1" "$folder.new/zárolt kép.jpg"
    chmod 000 "$folder.new/zárolt kép.jpg"
    mv "$folder.new" "$folder"
fi
if [ ! -d "$small" ]; then
    mkdir -p "$small"
    ln "$DATA/plain/0000.jpg" "$small/egy.jpg"
    ln "$DATA/plain/0001.jpg" "$small/kettő.jpg"
fi
cat "$DATA"/plain/*.jpg >/dev/null

# Root reads a file of mode 000: the browser runs as an ordinary user.
as_user=""
if [ "$(id -u)" -eq 0 ]; then
    as_user="runuser -u nobody --"
fi
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
ours=$(QT_QPA_PLATFORM=offscreen $as_user "$BUILD/bench/bench_Browser" \
    "$folder" 1000 "$small" 2)
echo "browser: $ours"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
files=$(mktemp)
find "$folder" -name 'kép *.jpg' | sort > "$files"
half=$(( $(wc -l < "$files") / 2 ))
start=$(date +%s.%N)
head -n "$half" "$files" | tr '\n' '\0' | VIPS_CONCURRENCY=1 xargs -0 "$vips" -s 60 -o "$out/%s.jpg" &
tail -n +"$((half + 1))" "$files" | tr '\n' '\0' | VIPS_CONCURRENCY=1 xargs -0 "$vips" -s 60 -o "$out/%s.jpg"
wait
end=$(date +%s.%N)
rm -f "$files"
theirs=$(echo "$end - $start" | bc)
made=$(ls "$out" | wc -l)
echo "vipsthumbnail, 2 processes: ${theirs}s for $made pictures"

seconds=$(echo "$ours" | sed 's/.*seconds=\([0-9.]*\).*/\1/')
blocked=$(echo "$ours" | sed 's/.*blocked_ms_max=\([0-9]*\).*/\1/')
ratio=$(echo "scale=3; $seconds / $theirs" | bc)
echo "ratio=$ratio blocked_ms_max=$blocked" | bench_tag
