#!/usr/bin/env python3
"""Writes hungary.ini, the source of the delivery-region map (hungary.map).

The outline of Hungary is Natural Earth's (public domain), read from the
TopoJSON file countries-50m.json of the world-atlas npm package. Each county
is the Voronoi cell of its seat, clipped to that outline; Pest county's seat
is Budapest, so Budapest is drawn above it as a small disc of its own.
Coordinates are projected equirectangularly (longitudes scaled by the cosine
of the middle latitude) into map units 1000 wide.

The build does not run this script; its output is kept in the repository.
Usage: make_hungary_map.py countries-50m.json > hungary.ini
"""
import json
import math
import sys

WIDTH = 1000
MARGIN = 4

# Region id (matching the demo catalogue's transports), name, seat lat, lon.
COUNTIES = [
    (2, "Pest", 47.4979, 19.0402),
    (3, "Győr-Moson-Sopron", 47.6875, 17.6504),
    (4, "Hajdú-Bihar", 47.5316, 21.6273),
    (5, "Csongrád-Csanád", 46.2530, 20.1414),
    (6, "Baranya", 46.0727, 18.2323),
    (7, "Bács-Kiskun", 46.9062, 19.6913),
    (8, "Békés", 46.6736, 21.0877),
    (9, "Borsod-Abaúj-Zemplén", 48.1035, 20.7784),
    (10, "Fejér", 47.1860, 18.4221),
    (11, "Heves", 47.9025, 20.3772),
    (12, "Jász-Nagykun-Szolnok", 47.1621, 20.1825),
    (13, "Komárom-Esztergom", 47.5692, 18.4048),
    (14, "Nógrád", 48.0935, 19.7999),
    (15, "Somogy", 46.3594, 17.7968),
    (16, "Szabolcs-Szatmár-Bereg", 47.9554, 21.7167),
    (17, "Tolna", 46.3474, 18.7062),
    (18, "Vas", 47.2307, 16.6218),
    (19, "Veszprém", 47.0933, 17.9115),
    (20, "Zala", 46.8417, 16.8416),
]
BUDAPEST = (1, "Budapest", 47.4979, 19.0402)
# Half-axes of Budapest's disc in degrees of latitude and longitude.
BUDAPEST_RADIUS = (0.13, 0.17)


def decode_arcs(topology):
    scale = topology["transform"]["scale"]
    translate = topology["transform"]["translate"]
    arcs = []
    for arc in topology["arcs"]:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            points.append((x * scale[0] + translate[0], y * scale[1] + translate[1]))
        arcs.append(points)
    return arcs


def ring(arcs, indexes):
    points = []
    for index in indexes:
        arc = arcs[index] if index >= 0 else list(reversed(arcs[~index]))
        points.extend(arc if not points else arc[1:])
    return points


def hungary_outline(path):
    with open(path, encoding="utf-8") as source:
        topology = json.load(source)
    arcs = decode_arcs(topology)
    for geometry in topology["objects"]["countries"]["geometries"]:
        if geometry.get("properties", {}).get("name") == "Hungary":
            return ring(arcs, geometry["arcs"][0])
    raise SystemExit("Hungary not found")


def clip(polygon, keep):
    """Sutherland-Hodgman against one half-plane: keep(p) <= 0 is inside."""
    result = []
    for i, current in enumerate(polygon):
        previous = polygon[i - 1]
        a, b = keep(previous), keep(current)
        if (a <= 0) != (b <= 0):
            t = a / (a - b)
            result.append((previous[0] + t * (current[0] - previous[0]),
                           previous[1] + t * (current[1] - previous[1])))
        if b <= 0:
            result.append(current)
    return result


def main():
    outline = hungary_outline(sys.argv[1])
    lons = [p[0] for p in outline]
    lats = [p[1] for p in outline]
    factor = math.cos(math.radians((min(lats) + max(lats)) / 2))
    scale = (WIDTH - 2 * MARGIN) / ((max(lons) - min(lons)) * factor)
    height = round((max(lats) - min(lats)) * scale) + 2 * MARGIN

    def project(lat, lon):
        return ((lon - min(lons)) * factor * scale + MARGIN, (max(lats) - lat) * scale + MARGIN)

    shape = [project(lat, lon) for lon, lat in outline]
    seats = [(region, name, project(lat, lon)) for region, name, lat, lon in COUNTIES]

    print("[COMMON]")
    print("Name=Magyarország")
    print(f"OriginalSize={WIDTH},{height}")
    print("DefaultRegionColor=16777215")
    print("DefaultMouseOverColor=12694411")
    print("DefaultFrameColor=8421504")
    for region, name, seat in seats:
        cell = shape
        for other_region, _, other in seats:
            if other_region == region:
                continue
            normal = (other[0] - seat[0], other[1] - seat[1])
            middle = ((other[0] + seat[0]) / 2, (other[1] + seat[1]) / 2)
            cell = clip(cell, lambda p, n=normal, m=middle: (p[0] - m[0]) * n[0] + (p[1] - m[1]) * n[1])
        write_region(region, name, seat, cell, 0)
    region, name, lat, lon = BUDAPEST
    disc = [project(lat + BUDAPEST_RADIUS[0] * math.sin(a), lon + BUDAPEST_RADIUS[1] * math.cos(a))
            for a in (2 * math.pi * k / 16 for k in range(16))]
    write_region(region, name, project(lat, lon), disc, 1)


def write_region(region, name, seat, points, z_order):
    print()
    print(f"[{name}]")
    print(f"name={name}")
    print(f"regionid={region}")
    print(f"ZOrder={z_order}")
    print(f"namecoord={round(seat[0])},{round(seat[1])}")
    print("mouseevents=1")
    print("showhint=1")
    print(f"hint={name}")
    previous = None
    for x, y in points:
        point = (round(x), round(y))
        if point != previous:
            print(f"{point[0]},{point[1]}")
        previous = point


if __name__ == "__main__":
    main()
