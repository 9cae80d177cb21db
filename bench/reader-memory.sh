#!/bin/sh
# Peak memory of the readers on their largest inputs: a price list of
# 10,000 photo sizes and a 30 MB web page (near the 32 MiB a price list may
# inflate to), an album design with a
# 48 MB background (near the largest a design may inflate to), and a 16 MiB
# language file of one-line sections (the largest INI file read). Each is set
# beside python3 holding the same data: the inflated bytes for the zlib
# formats, a dict of sections for the INI file.
#
# Then hostile inputs of under 2 MB on disk, each through the lumora-lab
# commands that read it, with peak memory and time (target: under 400 MB
# and 10 s each, a refusal with a reason where the input exceeds what the
# format may hold): price lists of 460,000 photo sizes and of 6,500,000
# album page places (before they were bounded: 740 MB / 13 s and 5.7 GB /
# 63 s), a saved order of 1.3 MB whose records inflate to 250,000
# photo lines with 1,000-character paths, the largest order accepted (50,000
# lines, each its own path), an album design whose background declares
# 15,000 x 15,000 pixels, one that inflates to 256 MiB, maps of 100,000 and
# 700,000 points and of 55,000 regions, and an order folder of 0.3 MB whose
# pictures.data inflates to 2 GiB.
#
#   bench/reader-memory.sh
#
# Environment: BUILD (build folder, default build-bench; an existing one
# is used as configured), LAB (a built lumora-lab to use as it is, with
# BUILD/demo beside it; nothing is built then), WORK.
set -eu

cd "$(dirname "$0")/.."
BUILD=${BUILD:-build-bench}
WORK=${WORK:-/tmp/lumora-bench-readers}
PYTHON=/usr/bin/python3
mkdir -p "$WORK"
. bench/bench-context.sh
if [ -z "${LAB:-}" ]; then
    [ -f "$BUILD/CMakeCache.txt" ] ||
        cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_BUILD_TESTS=OFF >/dev/null
    bench_require_release
    cmake --build "$BUILD" -j2 --target lumora-lab lumora_demo >/dev/null
    LAB="$BUILD/src/apps/lumora-lab/lumora-lab"
fi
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
price_list["photo_sizes"] = [dict(size, id=i + 1, name="p%d" % i) for i in range(10000)]
price_list["price_list_document"] = "x" * (30 * 1000 * 1000)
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
design["background"] = base64.b64encode(os.urandom(48 * 1000 * 1000)).decode()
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

# The hostile inputs, made here (nothing large is kept in the repository).
"$PYTHON" - "$WORK" <<'PY'
import os, struct, sys, zlib
work = sys.argv[1]
i32 = lambda v: struct.pack("<i", v)
def short(text):
    text = text[:255]
    return bytes([len(text)]) + text + b"\0" * (255 - len(text))
def put(name, data):
    open(os.path.join(work, name), "wb").write(data)
def photo(path):
    raw = path.encode("cp1250")[:1020]
    return b"".join(short(raw[i:i + 255]) for i in range(0, 1020, 255)) + i32(2) + i32(0) + b"\1\0\0\0" + i32(1)
def order(lines, distinct):
    base = "/home/vevo/Képek/" + "a" * 970
    same = photo(base + "/000000.jpg")
    return i32(lines) + b"".join(photo(base + "/%06d.jpg" % i) if distinct else same for i in range(lines)) + i32(0) * 3
def price_list(tag, count, records):
    head = b"ZQ30" + struct.pack("<h", 1)
    return head + struct.pack("<hii", tag, count, len(head) + 10) + records
put("photo-sizes.zq3", zlib.compress(price_list(6, 460000, b"\0" * 576 * 460000), 9))
places = 6500000
put("places.zq3", zlib.compress(price_list(8, 1, b"\0" * 328 + i32(1) + b"\0" * 260 + i32(places) + b"\0" * 40 * places), 9))
put("hostile-order.zqs", zlib.compress(order(250000, False), 9))
put("largest-order.zqs", zlib.compress(order(50000, True), 9))
def album(background):
    return (b"ZQAT30" + i32(1) + i32(3) + short(b"x") + i32(5) + i32(-1) + i32(12) + i32(0) + short(b"a") + short(b"b")
            + i32(0) + i32(len(background)) + background)
put("huge-picture.zqat", zlib.compress(album(b"P5\n15000 15000\n255\n" + b"\0" * 4096), 9))
put("inflating.zqat", zlib.compress(album(b"\0" * ((256 << 20) - 1000)), 9))
head = b"[COMMON]\r\nOriginalSize=1000,610\r\n"
put("points.map", zlib.compress(head + b"[a]\r\nmouseevents=1\r\n" + b"1,1\r\n" * 100000, 9))
put("points-700k.map", zlib.compress(head + b"[a]\r\nmouseevents=1\r\n" + b"1,1\r\n" * 700000, 9))
put("regions.map", zlib.compress(head + b"[r]\r\nregionid=1\r\n1,1\r\n2,2\r\n3,1\r\n" * 55000, 9))
PY
# An order folder packaged from a saved order of one picture, whose
# pictures.data is then replaced by one entry of 2 GiB - 1 of zeros in a zlib
# stream (its digest no longer matches: "order verify" reads it all first).
"$PYTHON" - "$WORK" <<'PY'
import os, struct, sys, zlib
work = sys.argv[1]
folder = os.path.join(work, "inflating-folder")
os.makedirs(folder, exist_ok=True)
i32 = lambda v: struct.pack("<i", v)
short = lambda t: bytes([len(t)]) + t + b"\0" * (255 - len(t))
size = (1 << 31) - 1
out = zlib.compressobj(9)
with open(os.path.join(folder, "pictures.data"), "wb") as f:
    f.write(out.compress(i32(1) + short(b"0.jpg") + i32(size) + short(b"0.jpg")))
    block = b"\0" * (1 << 24)
    left = size
    while left:
        piece = block[:min(left, len(block))]
        f.write(out.compress(piece))
        left -= len(piece)
    f.write(out.flush())
PY
folder="$WORK/inflating-folder"
demo=$(dirname "$LAB")/../../../demo
[ -f "$demo/lumora.zq3" ] || demo="$BUILD/demo"
"$PYTHON" - "$WORK/one.bmp" <<'PY'
import struct, sys
# A 16 x 16 grey BMP of 24 bits a pixel.
pixels = b"\x80" * (16 * 16 * 3)
header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, 16, 16, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
open(sys.argv[1], "wb").write(header + info + pixels)
PY
cat > "$WORK/customer.json" <<'JSON'
{"name": "Kiss Anna", "email": "anna@example.com", "phone": "+36 1 234 5678", "zip": "1011", "city": "Budapest", "street": "Fő utca 1", "transport_id": 1}
JSON
"$PYTHON" - "$WORK" <<'PY'
import os, struct, sys, zlib
work = sys.argv[1]
i32 = lambda v: struct.pack("<i", v)
short = lambda t: bytes([len(t)]) + t + b"\0" * (255 - len(t))
raw = os.path.join(work, "one.bmp").encode()
record = b"".join(short(raw[i:i + 255]) for i in range(0, 1020, 255)) + i32(2) + i32(0) + b"\1\0\0\0" + i32(1)
open(os.path.join(work, "one.zqs"), "wb").write(zlib.compress(i32(1) + record + i32(0) * 3, 9))
PY
rm -rf "$WORK/packaged"
if "$LAB" order package "$WORK/one.zqs" --app-dir "$demo" --customer "$WORK/customer.json" --out "$WORK/packaged" --ziptype 0 >/dev/null 2>&1; then
    packaged=$(ls -d "$WORK"/packaged/*/ | head -1)
    cp "$packaged"/customer.data "$packaged"/orders.data "$folder"/
fi

# Peak resident MB and seconds of a command, its exit status, and the first
# line it wrote on standard error.
measure() {
    label=$1
    shift
    /usr/bin/time -f "%M %e" -o "$WORK/time.txt" "$@" >/dev/null 2>"$WORK/err.txt" && status=0 || status=$?
    # The last line: time writes a line about a failed command above it.
    read -r kb seconds <<EOF
$(tail -1 "$WORK/time.txt")
EOF
    mb=$(( kb / 1024 ))
    echo "$label: ${mb} MB, ${seconds} s, exit $status: $(head -c 160 "$WORK/err.txt" | head -1)"
    [ "$mb" -gt "$hostile_mb" ] && hostile_mb=$mb
    hostile_s=$(echo "$seconds $hostile_s" | awk '{ print ($1 > $2) ? $1 : $2 }')
}
hostile_mb=0
hostile_s=0
echo "hostile inputs (before the readers were bounded: order dump 2.3 GB / 27 s, order price 1.3 GB, design dump 550 MB, pricelist dump 5.7 GB / 63 s):"
for file in photo-sizes.zq3 places.zq3; do
    echo "  $file: $(stat -c %s "$WORK/$file") bytes"
    measure "    pricelist dump" "$LAB" pricelist dump "$WORK/$file"
done
for file in hostile-order.zqs largest-order.zqs; do
    echo "  $file: $(stat -c %s "$WORK/$file") bytes"
    measure "    order dump" "$LAB" order dump "$WORK/$file"
    measure "    order price" "$LAB" order price "$WORK/$file" --app-dir "$demo"
done
for file in huge-picture.zqat inflating.zqat; do
    echo "  $file: $(stat -c %s "$WORK/$file") bytes"
    measure "    design dump" "$LAB" design dump "$WORK/$file"
done
for file in points.map points-700k.map regions.map; do
    echo "  $file: $(stat -c %s "$WORK/$file") bytes"
    measure "    map dump" "$LAB" map dump "$WORK/$file"
done
echo "  inflating-folder: $(du -sb "$folder" | cut -f1) bytes"
measure "    order verify" "$LAB" order verify "$folder"
echo "pricelist_ratio=$(echo "scale=2; $ours_pl / $peer_pl" | bc) design_ratio=$(echo "scale=2; $ours_design / $peer_design" | bc) lang_ratio=$(echo "scale=2; $ours_lang / $peer_lang" | bc) hostile_max_mb=$hostile_mb hostile_max_s=$hostile_s" | bench_tag
