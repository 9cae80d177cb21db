#!/bin/sh
# orderdesk's start-up next to a bare Qt main window: time from the start of
# the process to its main window on the screen, both started alternately on
# the same X display (Xvfb), medians of ROUNDS. Run it as a normal user: as
# root the web engine refuses to start.
#
#   bench/startup.sh
#
# Environment: BUILD (build folder, default build-bench; configured with
# LUMORA_BUILD_BENCH=ON on the first run), NO_BUILD=1 (use BUILD as it is,
# e.g. one built by another user), ROUNDS (default 5). Ends with one line
# "bare_window_s=... orderdesk_window_s=... ratio=... rounds=...".
set -eu

cd "$(dirname "$0")/.."
BUILD=${BUILD:-build-bench}
ROUNDS=${ROUNDS:-5}

if [ "$(id -u)" -eq 0 ]; then
    echo "Run it as a normal user: as root the web engine does not start." >&2
    exit 1
fi
. bench/bench-context.sh
if [ -z "${NO_BUILD:-}" ]; then
    if [ ! -f "$BUILD/CMakeCache.txt" ]; then
        cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_BUILD_BENCH=ON \
            -DLUMORA_BUILD_TESTS=OFF >/dev/null
    fi
    bench_require_release
    cmake --build "$BUILD" -j2 --target orderdesk lumora_demo bench_Startup bench_BareWindow >/dev/null
fi

work=$(mktemp -d /tmp/lumora-bench-startup.XXXXXX)
xvfb=""
cleanup() {
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# A first start of a fresh installation: the demo program folder, no
# settings, a home of its own.
mkdir -p "$work/app/languages" "$work/home" "$work/run"
chmod 700 "$work/run"
cp -r "$BUILD/demo/." "$work/app/"
cp -r data/languages/. "$work/app/languages/"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/run"
export QT_LOGGING_RULES="qt.webenginecontext.info=false" QTWEBENGINE_CHROMIUM_FLAGS="--log-level=3"

if [ -z "${DISPLAY:-}" ]; then
    display=:$(( $$ % 500 + 100 ))
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY="$display"
    sleep 1
fi

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); display $DISPLAY"
bench_run "$BUILD/bench/bench_Startup" --orderdesk "$BUILD/src/apps/orderdesk/orderdesk" \
    --bare "$BUILD/bench/bench_BareWindow" --app-dir "$work/app" --rounds "$ROUNDS"
