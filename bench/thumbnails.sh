#!/bin/sh
# Thumbnail speed: N noisy 12-MP JPEGs without an EXIF thumbnail and N with
# one, through the editors' thumbnail function (bench_Thumbnails) and through
# vipsthumbnail -s 60 on the same files, each with 1 and with 2 threads
# (vipsthumbnail: one process, or two processes on half the files each, with
# VIPS_CONCURRENCY=1). Pictures are generated once and kept in $DATA.
#
#   bench/thumbnails.sh [N]          (default 40)
#
# Last line: ratio_noexif=X ratio_exif=Y (our time over vipsthumbnail's, 2
# threads each). vipsthumbnail comes with Debian's libvips-tools; without it
# only our times are shown and the ratios are n/a.
set -eu

cd "$(dirname "$0")/.."
BUILD=${BUILD:-build-bench}
DATA=${DATA:-/tmp/lumora-bench-thumbnails}
N=${1:-40}

# A new build folder is a Release build; an existing one keeps its type.
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_BUILD_TESTS=OFF >/dev/null
fi
cmake -S . -B "$BUILD" -DLUMORA_BUILD_BENCH=ON >/dev/null
. bench/bench-context.sh
bench_require_release
cmake --build "$BUILD" -j2 --target bench_Thumbnails >/dev/null
bench="$BUILD/bench/bench_Thumbnails"
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "generating $N + $N pictures of 4000x3000 in $DATA (kept for later runs)"
"$bench" make "$DATA" "$N"

vips=$(command -v vipsthumbnail || true)
if [ -z "$vips" ]; then
    echo "note: vipsthumbnail is not installed (Debian package libvips-tools); only our times are measured" >&2
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# seconds of a command, from the shell's clock
seconds() {
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}

vips_run() {  # DIR THREADS
    files=$(ls "$1"/*.jpg)
    if [ "$2" -eq 1 ]; then
        VIPS_CONCURRENCY=1 "$vips" -s 60 -o "$out/%s.jpg" $files
    else
        half=$(( $(echo "$files" | wc -l) / 2 ))
        first=$(echo "$files" | head -n "$half")
        rest=$(echo "$files" | tail -n +"$((half + 1))")
        VIPS_CONCURRENCY=1 "$vips" -s 60 -o "$out/%s.jpg" $first &
        VIPS_CONCURRENCY=1 "$vips" -s 60 -o "$out/%s.jpg" $rest
        wait
    fi
}

for set in plain exif; do
    cat "$DATA/$set"/*.jpg >/dev/null   # both sides read from the page cache
    for threads in 1 2; do
        ours=$("$bench" run "$DATA/$set" "$threads")
        if [ -n "$vips" ]; then
            theirs=$(seconds vips_run "$DATA/$set" "$threads")s
            ratio=$(echo "scale=3; $ours / ${theirs%s}" | bc)
        else
            theirs=n/a
            ratio=n/a
        fi
        echo "$set, $threads thread(s): ours ${ours}s, vipsthumbnail $theirs, ratio $ratio"
        eval "ratio_${set}_${threads}=$ratio"
    done
done
echo "ratio_noexif=$ratio_plain_2 ratio_exif=$ratio_exif_2" | bench_tag
