#!/bin/sh
# Peak memory of the readers on their largest inputs: a price list of
# 450,000 photo sizes (about 256 MiB inflated), an album design with a
# 150 MB background, and a 16 MiB language file of one-line sections (the
# largest INI file read). Each is set beside python3 holding the same data:
# the inflated bytes for the zlib formats, a dict of sections for the INI
# file.
#
#   bench/reader-memory.sh
#
# Environment: BUILD (build folder, default build-bench; an existing one
# is used as configured), WORK.
set -eu

cd "$(dirname "$0")/.."
BUILD=${BUILD:-build-bench}
WORK=${WORK:-/tmp/lumora-bench-readers}
PYTHON=/usr/bin/python3
mkdir -p "$WORK"
[ -f "$BUILD/CMakeCache.txt" ] ||
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j2 --target lumora-lab lumora_demo >/dev/null
LAB="$BUILD/src/apps/lumora-lab/lumora-lab"
export QT_QPA_PLATFORM=offscreen

# Peak resident set of a command in MB (its output is discarded).
peak() {
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1 | awk '{ printf "%.0f", $1 / 1024 }'
}

"$LAB" pricelist dump "$BUILD/demo/lumora.zq3" > "$WORK/demo.json"
"$PYTHON" - "$WORK" <<'PY'
import base64, json, os, sys
work = sys.argv[1]
price_list = json.load(open(os.path.join(work, "demo.json")))
size = price_list["photo_sizes"][0]
price_list["photo_sizes"] = [dict(size, id=i + 1, name="p%d" % i) for i in range(450000)]
json.dump(price_list, open(os.path.join(work, "pricelist.json"), "w"))
with open(os.path.join(work, "max.lang"), "w", encoding="cp1250") as out:
    written, i = 0, 0
    while written < (16 << 20) - 40:
        line = "[S%d]\nk=v\n" % i
        out.write(line)
        written += len(line)
        i += 1
PY
"$LAB" pricelist build "$WORK/pricelist.json" -o "$WORK/big.zq3"
design=$(ls "$BUILD"/demo/albums/*.zqat | head -1)
"$LAB" design dump "$design" > "$WORK/design.json"
"$PYTHON" - "$WORK" <<'PY'
import base64, json, os, sys
work = sys.argv[1]
design = json.load(open(os.path.join(work, "design.json")))
design["background"] = base64.b64encode(os.urandom(150 * 1000 * 1000)).decode()
json.dump(design, open(os.path.join(work, "design-big.json"), "w"))
PY
"$LAB" design build "$WORK/design-big.json" -o "$WORK/big.zqat"

inflated() {
    "$PYTHON" -c 'import sys, zlib; print(round(len(zlib.decompress(open(sys.argv[1], "rb").read())) / 1e6))' "$1"
}
held_inflated='import sys, zlib; data = zlib.decompress(open(sys.argv[1], "rb").read())'
held_sections='import sys
sections = {}
for line in open(sys.argv[1], encoding="cp1250"):
    line = line.strip()
    if line.startswith("["):
        current = sections.setdefault(line[1:-1], {})
    elif "=" in line:
        key, value = line.split("=", 1)
        current[key] = value'

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); MB = 2^20 bytes resident"
ours_pl=$(peak "$LAB" pricelist dump "$WORK/big.zq3")
peer_pl=$(peak "$PYTHON" -c "$held_inflated" "$WORK/big.zq3")
echo "pricelist dump: $(inflated "$WORK/big.zq3") MB inflated; lumora-lab ${ours_pl} MB, python3 holding it ${peer_pl} MB"
ours_design=$(peak "$LAB" design dump "$WORK/big.zqat")
peer_design=$(peak "$PYTHON" -c "$held_inflated" "$WORK/big.zqat")
echo "design dump: $(inflated "$WORK/big.zqat") MB inflated; lumora-lab ${ours_design} MB, python3 holding it ${peer_design} MB"
ours_lang=$(peak "$LAB" lang check "$WORK/max.lang")
peer_lang=$(peak "$PYTHON" -c "$held_sections" "$WORK/max.lang")
echo "lang check: 16 MiB file; lumora-lab ${ours_lang} MB, python3 dict of sections ${peer_lang} MB"
echo "pricelist_ratio=$(echo "scale=2; $ours_pl / $peer_pl" | bc) design_ratio=$(echo "scale=2; $ours_design / $peer_design" | bc) lang_ratio=$(echo "scale=2; $ours_lang / $peer_lang" | bc)"
