# What every benchmark states beside its figures; sourced from the source
# root after BUILD is set and the build folder is configured.
#
#   bench_require_release    stops the benchmark (exit 2) unless $BUILD is a
#                            Release build: other builds measure the compiler's
#                            debug aids, not the program
#   bench_run CMD...         runs CMD with its output through bench_tag and
#                            returns CMD's exit status
#   bench_tag                a filter that passes its input on and appends
#                            "build=T load=L" to its last line: T is Release
#                            once checked, "unchecked" for programs the caller
#                            gave; L the one-minute load when this file was
#                            sourced (before the benchmark's own work adds to it)

bench_load=$(cut -d' ' -f1 /proc/loadavg)
bench_type=unchecked

bench_require_release() {
    bench_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$BUILD/CMakeCache.txt" 2>/dev/null)
    if [ "$bench_type" != Release ]; then
        echo "$BUILD is a ${bench_type:-unconfigured} build; benchmarks run on a Release build only" \
            "(a new BUILD folder is configured as Release)" >&2
        exit 2
    fi
}

bench_tag() {
    awk -v tag="build=$bench_type load=$bench_load" \
        '{ if (NR > 1) print last; last = $0 } END { if (NR > 0) print last " " tag; else print tag }'
}

bench_run() {
    bench_status=$(mktemp)
    { "$@" && echo 0 >"$bench_status" || echo $? >"$bench_status"; } | bench_tag
    read -r bench_code <"$bench_status"
    rm -f "$bench_status"
    return "$bench_code"
}
