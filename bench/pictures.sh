# Shared set-up of the picture benchmarks; sourced from the source root with
# BUILD, DATA and DISTINCT set.
#
#   bench_build TARGET...    configures $BUILD (Release) when it is new, builds
#                            the targets and makes DISTINCT 12-MP JPEGs in $DATA
#   bench_links FOLDER COUNT fills FOLDER once with COUNT hard links to those
#                            JPEGs, so that each path is decoded on its own

. bench/bench-context.sh

bench_build() {
    if [ ! -f "$BUILD/CMakeCache.txt" ]; then
        cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_BUILD_TESTS=OFF >/dev/null
    fi
    cmake -S . -B "$BUILD" -DLUMORA_BUILD_BENCH=ON >/dev/null
    bench_require_release
    cmake --build "$BUILD" -j2 --target bench_Thumbnails "$@" >/dev/null
    "$BUILD/bench/bench_Thumbnails" make "$DATA" "$DISTINCT"
}

bench_links() {
    [ -d "$1" ] && return 0
    rm -rf "$1.new"
    mkdir -p "$1.new"
    links_left=$2
    while [ "$links_left" -gt 0 ]; do
        for source in "$DATA"/plain/*.jpg; do
            [ "$links_left" -gt 0 ] || break
            ln "$source" "$1.new/$(printf %05d "$(($2 - links_left))").jpg"
            links_left=$((links_left - 1))
        done
    done
    mv "$1.new" "$1"
}
