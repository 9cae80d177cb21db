#!/bin/sh
# Upload throughput of a packaged order folder through the upload queue and
# its worker thread next to `curl -T` of the same files to the same local
# pyftpdlib server (127.0.0.1), in one run.
#
#   bench/upload.sh [MEGABYTES]      (default 500)
#
# Environment: BUILD (build folder, default build-bench; an existing one is
# used as configured, with LUMORA_BUILD_BENCH=ON), PICTURES (JPEGs, shared
# with bench/packaging.sh and made on demand), WORK, ROUNDS (best of, 7).
set -eu

cd "$(dirname "$0")/.."
BUILD=${BUILD:-build-bench}
PICTURES=${PICTURES:-/tmp/lumora-bench-pictures/jpeg}
WORK=${WORK:-/tmp/lumora-bench-upload}
MEGABYTES=${1:-500}
ROUNDS=${ROUNDS:-7}

command -v curl >/dev/null || { echo "curl is not installed" >&2; exit 1; }
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_BUILD_BENCH=ON -DLUMORA_BUILD_TESTS=OFF >/dev/null
fi
. bench/bench-context.sh
bench_require_release
cmake --build "$BUILD" -j2 --target bench_Upload >/dev/null

mkdir -p "$WORK"
trap 'rm -rf "$WORK/server" "$WORK/orders" "$WORK/orders.list" "$WORK/password" "$WORK/curl.config"' EXIT
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); $(curl --version | head -1 | cut -d' ' -f1-3)"
echo "MB = 10^6 bytes; the server writes to the page cache (no fsync)"
bench_run "$BUILD/bench/bench_Upload" --work "$WORK" --script tests/support/ftp_server.py \
    --pictures "$PICTURES" --megabytes "$MEGABYTES" --rounds "$ROUNDS"
