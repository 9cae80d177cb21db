#!/bin/sh
# Packaging throughput: pictures.data compressed (ziptype 0), plain (1) and
# automatic (2), each with its MD5, next to pigz -9 -z -p 2, md5sum and cp on
# the same bytes. Pictures (6000x4000 JPEGs of ~7 MB, 3000x2000 BMP/TIFF
# scans) are generated once and kept in $DATA.
#
#   bench/packaging.sh [MEGABYTES]      (default 1000; 300 when the machine is busy)
#
# Environment: BUILD (build folder, default build-bench), DATA, WORK, THREADS.
set -eu

cd "$(dirname "$0")/.."
BUILD=${BUILD:-build-bench}
DATA=${DATA:-/tmp/lumora-bench-pictures}
WORK=${WORK:-/tmp/lumora-bench-work}
THREADS=${THREADS:-$(nproc)}

compilers=$(pgrep -c cc1plus || true)
if [ $# -ge 1 ]; then
    MEGABYTES=$1
elif [ "$compilers" -gt 0 ]; then
    MEGABYTES=300
    echo "note: $compilers compilers running; using a ${MEGABYTES} MB JPEG set, figures are noisy"
else
    MEGABYTES=1000
fi

command -v pigz >/dev/null || { echo "pigz is not installed" >&2; exit 1; }
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_BUILD_BENCH=ON -DLUMORA_BUILD_TESTS=OFF >/dev/null
. bench/bench-context.sh
bench_require_release
cmake --build "$BUILD" -j2 --target bench_Packaging >/dev/null

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); pigz $(pigz --version 2>&1 | cut -d' ' -f2)"
echo "MB = 10^6 bytes; outputs go to the page cache (no fsync), as do the tools' outputs"
bench_run nice -n 10 "$BUILD/bench/bench_Packaging" --data "$DATA" --work "$WORK" \
    --megabytes "$MEGABYTES" --threads "$THREADS"
