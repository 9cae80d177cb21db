#!/bin/sh
# Disc writing throughput: a 600 MB order written by `lumora-lab disc write`
# onto a stdio: drive on a tmpfs the size of a 700 MB CD-R (737,280,000
# bytes), beside `xorriso -as mkisofs` writing the same files (Joliet, Rock
# Ridge, ISO level 3) to the same place in the same run. Each tool runs
# RUNS times, alternating; the best run of each counts. Needs root (mount).
#
#   bench/disc.sh
#
# Environment: BUILD (a Release build folder with lumora-lab, default
# build-bench), RUNS (3).
# The last line is ratio=X: our MB/s over xorriso's.
set -eu

cd "$(dirname "$0")/.."
BUILD=${BUILD:-build-bench}
RUNS=${RUNS:-3}
LAB="$BUILD/src/apps/lumora-lab/lumora-lab"
ID=ABC-DEFG-HJK

[ -x "$LAB" ] || { echo "build lumora-lab first ($LAB)" >&2; exit 1; }
. bench/bench-context.sh
bench_require_release
command -v xorriso >/dev/null || { echo "xorriso is not installed" >&2; exit 1; }

work=$(mktemp -d /tmp/lumora-disc-bench.XXXXXX)
disc="$work/disc"
cleanup() { umount "$disc" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT INT TERM
mkdir -p "$disc" "$work/$ID"
mount -t tmpfs -o size=737280000 tmpfs "$disc"

# The order: 600 MB of pictures that do not compress, small orders and customer files.
head -c 600000000 /dev/urandom > "$work/$ID/pictures.data"
head -c 40000 /dev/urandom > "$work/$ID/orders.data"
head -c 3000 /dev/urandom > "$work/$ID/customer.data"
bytes=$(cat "$work/$ID"/*.data | wc -c)

now() { date +%s.%N; }
best_ours=999999
best_theirs=999999
run=1
while [ "$run" -le "$RUNS" ]; do
    start=$(now)
    "$LAB" disc write --drive "stdio:$disc/ours.iso" "$work/$ID" "$ID" >/dev/null 2>&1
    ours=$(echo "$(now) - $start" | bc -l)
    rm -f "$disc/ours.iso"

    start=$(now)
    xorriso -as mkisofs -quiet -J -R -iso-level 3 -o "$disc/theirs.iso" -graft-points \
        "/$ID/pictures.data=$work/$ID/pictures.data" "/$ID/orders.data=$work/$ID/orders.data" \
        "/$ID/customer.data=$work/$ID/customer.data" >/dev/null 2>&1
    theirs=$(echo "$(now) - $start" | bc -l)
    rm -f "$disc/theirs.iso"

    echo "run $run: lumora-lab ${ours}s, xorriso ${theirs}s"
    best_ours=$(echo "if ($ours < $best_ours) $ours else $best_ours" | bc -l)
    best_theirs=$(echo "if ($theirs < $best_theirs) $theirs else $best_theirs" | bc -l)
    run=$((run + 1))
done

ours_rate=$(echo "$bytes / 1000000 / $best_ours" | bc -l)
theirs_rate=$(echo "$bytes / 1000000 / $best_theirs" | bc -l)
printf 'data: %s bytes; MB = 10^6 bytes; load %s\n' "$bytes" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf 'lumora-lab disc write: %.1f MB/s\n' "$ours_rate"
printf 'xorriso -as mkisofs:   %.1f MB/s\n' "$theirs_rate"
printf 'ratio=%.3f\n' "$(echo "$ours_rate / $theirs_rate" | bc -l)" | bench_tag
