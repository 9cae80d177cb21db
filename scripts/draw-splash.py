#!/usr/bin/python3
"""Draws the splash bitmap of the programs (326 x 217) into
src/gui/resources/splash.png.

    draw-splash.py [OUTPUT]

The upper part is a dark evening gradient with the aperture mark and the
name, where the white version label sits at the top right; the band from
y 146 down is a light cream so that the four black status lines stay
readable. Run it again only when the look should change; the PNG is kept in
the repository.
"""

import math
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter, ImageFont

WIDTH, HEIGHT = 326, 217
BAND_TOP = 146
FONTS = Path("/usr/share/fonts/truetype/dejavu")


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def gradient(image, top, bottom, height):
    draw = ImageDraw.Draw(image)
    for y in range(height):
        draw.line([(0, y), (WIDTH, y)], fill=mix(top, bottom, y / max(1, height - 1)))


def aperture(size, colour):
    """Six overlapping blades around an open hexagon, drawn 4x and reduced."""
    scale = 4
    big = Image.new("RGBA", (size * scale, size * scale), (0, 0, 0, 0))
    draw = ImageDraw.Draw(big)
    centre = size * scale / 2
    outer = centre - 2 * scale
    inner = outer * 0.42
    draw.ellipse([centre - outer, centre - outer, centre + outer, centre + outer], fill=colour)
    for blade in range(6):
        a = math.radians(blade * 60 + 15)
        b = math.radians(blade * 60 + 75)
        points = [
            (centre + inner * math.cos(a), centre + inner * math.sin(a)),
            (centre + outer * 1.02 * math.cos(a + 0.55), centre + outer * 1.02 * math.sin(a + 0.55)),
            (centre + inner * math.cos(b), centre + inner * math.sin(b)),
        ]
        draw.line(points[:2], fill=(0, 0, 0, 0), width=scale * 2)
    draw.ellipse([centre - inner, centre - inner, centre + inner, centre + inner], fill=(0, 0, 0, 0))
    return big.resize((size, size), Image.LANCZOS)


def main():
    output = Path(sys.argv[1]) if len(sys.argv) > 1 else \
        Path(__file__).resolve().parent.parent / "src/gui/resources/splash.png"
    image = Image.new("RGB", (WIDTH, HEIGHT))
    gradient(image, (22, 38, 62), (48, 92, 118), BAND_TOP)

    glow = Image.new("RGBA", (WIDTH, HEIGHT), (246, 196, 120, 0))
    ImageDraw.Draw(glow).ellipse([190, -70, 390, 110], fill=(246, 196, 120, 60))
    image = Image.alpha_composite(image.convert("RGBA"), glow.filter(ImageFilter.GaussianBlur(30))).convert("RGB")

    mark = aperture(70, (246, 206, 140, 255))
    image.paste(mark, (22, 40), mark)

    draw = ImageDraw.Draw(image)
    title = ImageFont.truetype(str(FONTS / "DejaVuSerif-Bold.ttf"), 38)
    subtitle = ImageFont.truetype(str(FONTS / "DejaVuSans.ttf"), 12)
    draw.text((106, 44), "Lumora", font=title, fill=(250, 244, 232))
    draw.text((109, 92), "F O T Ó L A B O R", font=subtitle, fill=(246, 206, 140))

    draw.rectangle([0, BAND_TOP, WIDTH, HEIGHT], fill=(250, 245, 234))
    draw.line([(0, BAND_TOP), (WIDTH, BAND_TOP)], fill=(246, 206, 140), width=2)
    draw.rectangle([0, 0, WIDTH - 1, HEIGHT - 1], outline=(22, 38, 62))
    image.save(output, optimize=True)


if __name__ == "__main__":
    main()
