#!/bin/sh
# Crash trials: SIGKILL at a random moment while the programs write
#   - the settings file, orders.list and a saved order (bench_CrashWriter:
#     the core calls orderdesk makes, in a loop of two versions A and B);
#   - a packaged order folder (`lumora-lab order package` of a saved order).
# After each kill every file is checked: the old or the new version, never a
# damaged one; a packaged folder is either complete (`lumora-lab order
# verify`) and listed under "PACKED" in orders.list, or absent from the list,
# and no order listed before the trial is lost.
#
#   bench/crash-trials.sh [TRIALS]      (TRIALS per kind, default 50)
#
# Last line: settings_damaged=N orders_list_damaged=N saved_order_damaged=N
#   package_damaged=N package_listed=N package_unlisted=N leftover_temp_files=N trials=N
set -eu

cd "$(dirname "$0")/.."
BUILD=${BUILD:-build-bench}
TRIALS=${1:-50}

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_BUILD_TESTS=OFF >/dev/null
fi
cmake -S . -B "$BUILD" -DLUMORA_BUILD_BENCH=ON >/dev/null
. bench/bench-context.sh
bench_require_release
cmake --build "$BUILD" -j2 --target bench_CrashWriter bench_OrderPackage lumora-lab lumora_demo >/dev/null
writer="$BUILD/bench/bench_CrashWriter"
lab="$BUILD/src/apps/lumora-lab/lumora-lab"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" HOME="$work/home"
mkdir -p "$XDG_DATA_HOME/Lumora 3" "$XDG_CONFIG_HOME" "$HOME" "$work/pictures" "$work/damaged"
: >"$work/leftovers"
list="$XDG_DATA_HOME/Lumora 3/orders.list"
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); $TRIALS trials per kind"

# Seconds, uniform in [0, MAX).
random_delay() {
    awk -v max="$1" -v seed="$(od -An -N4 -tu4 /dev/urandom)" 'BEGIN { srand(seed); printf "%.3f", rand() * max }'
}

# Files beside TARGET other than TARGET itself: temporary files left behind.
count_leftovers() {  # TARGET
    dir=$(dirname "$1")
    find "$dir" -maxdepth 1 -type f ! -name "$(basename "$1")" >>"$work/leftovers"
    find "$dir" -maxdepth 1 -type f ! -name "$(basename "$1")" -delete
}

# Runs the writer until it is ready, kills it at a random moment within
# MAX seconds and checks TARGET. Prints 1 for a damaged file, else 0.
writer_trial() {  # KIND TARGET MAX ARG...
    kind=$1 target=$2 max=$3
    shift 3
    rm -f "$work/ready"
    "$writer" "$kind" "$work/ref-$kind" "$target" "$@" >"$work/ready" 2>"$work/writer.err" &
    pid=$!
    tries=0
    until grep -q ready "$work/ready" 2>/dev/null; do
        tries=$((tries + 1))
        if [ $tries -gt 3000 ] || ! kill -0 $pid 2>/dev/null; then
            echo "the writer did not start: $(cat "$work/writer.err")" >&2
            exit 1
        fi
        sleep 0.01
    done
    sleep "$(random_delay "$max")"
    kill -KILL $pid
    wait $pid 2>/dev/null || true
    if [ ! -e "$target" ] || cmp -s "$target" "$work/ref-$kind/a" || cmp -s "$target" "$work/ref-$kind/b"; then
        echo 0
    else
        cp "$target" "$work/damaged/$kind-$(date +%s%N)"
        echo 1
    fi
}

writer_kind() {  # KIND TARGET ARG...
    kind=$1 target=$2
    shift 2
    mkdir -p "$(dirname "$target")"
    damaged=0
    i=0
    while [ $i -lt "$TRIALS" ]; do
        d=$(writer_trial "$kind" "$target" 0.5 "$@")
        damaged=$((damaged + d))
        count_leftovers "$target"
        i=$((i + 1))
    done
    echo "$kind: $TRIALS kills, $damaged damaged" >&2
    echo $damaged
}

# Pictures of about 1 MB each, so that packaging takes a while.
/usr/bin/python3 - "$work/pictures" <<'EOF'
import os, sys
from PIL import Image
for n in range(6):
    Image.frombytes("RGB", (1200, 900), os.urandom(1200 * 900 * 3)).save(f"{sys.argv[1]}/p{n}.jpg", quality=90)
EOF
pictures=$(ls "$work"/pictures/*.jpg)

settings_damaged=$(writer_kind settings "$work/settings/lumora.settings")
orders_list_damaged=$(writer_kind orders-list "$work/list/orders.list")
# shellcheck disable=SC2086
saved_order_damaged=$(writer_kind saved-order "$work/saved/order.zqs" "$BUILD/demo" $pictures)

# Packaging: one uninterrupted run gives the time span the kills fall in.
# shellcheck disable=SC2086
"$BUILD/bench/bench_OrderPackage" "$work/order.zqs" "$BUILD/demo" $pictures
printf '%s' '{"name": "Trial", "email": "trial@example.invalid", "phone": "1", "zip": "1000", "city": "Budapest", "street": "Fo utca 1", "transport_id": -1}' >"$work/customer.json"
package() {  # OUT
    mkdir -p "$1"
    "$lab" order package "$work/order.zqs" --app-dir "$BUILD/demo/" --customer "$work/customer.json" --out "$1" --ziptype 0 \
        >/dev/null 2>&1
}
start=$(date +%s.%N)
package "$work/out/first"
span=$(echo "($(date +%s.%N) - $start) * 1.2" | bc)
echo "packaging takes about $(echo "$span / 1.2" | bc -l | cut -c1-5) s" >&2

package_damaged=0 package_listed=0 package_unlisted=0
i=0
while [ $i -lt "$TRIALS" ]; do
    out="$work/out/$i"
    "$writer" packed "$list" >"$work/before" || { echo "orders.list unreadable before trial $i" >&2; exit 1; }
    package "$out" &
    pid=$!
    sleep "$(random_delay "$span")"
    kill -KILL $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    if ! "$writer" packed "$list" >"$work/after"; then
        package_damaged=$((package_damaged + 1))
        echo "orders.list does not load after trial $i" >&2
        mv "$list" "$work/damaged/orders.list-$i"
        i=$((i + 1))
        continue
    fi
    # No order listed before is lost.
    sort "$work/before" >"$work/before.sorted"
    sort "$work/after" >"$work/after.sorted"
    lost=$(comm -23 "$work/before.sorted" "$work/after.sorted" | wc -l)
    package_damaged=$((package_damaged + lost))
    for folder in "$out"/*; do
        [ -d "$folder" ] || continue
        if grep -qxF "$folder" "$work/after"; then
            if "$lab" order verify "$folder" >/dev/null 2>&1; then
                package_listed=$((package_listed + 1))
            else
                package_damaged=$((package_damaged + 1))
                echo "listed but not complete: $folder" >&2
            fi
        else
            package_unlisted=$((package_unlisted + 1))
        fi
    done
    # A listed folder of this trial that is missing.
    missing=$(grep "^$out/" "$work/after" | while read -r folder; do [ -d "$folder" ] || echo "$folder"; done | wc -l)
    package_damaged=$((package_damaged + missing))
    i=$((i + 1))
done
echo "package: $TRIALS kills, $package_listed complete and listed, $package_unlisted unfinished and unlisted, $package_damaged damaged" >&2

echo "settings_damaged=$settings_damaged orders_list_damaged=$orders_list_damaged saved_order_damaged=$saved_order_damaged package_damaged=$package_damaged package_listed=$package_listed package_unlisted=$package_unlisted leftover_temp_files=$(cat "$work/leftovers" 2>/dev/null | wc -l) trials=$TRIALS" | bench_tag
