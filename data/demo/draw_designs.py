#!/usr/bin/python3
"""Draws every picture of the demo catalogue.

    draw_designs.py SOURCE_DIR OUT_DIR

Reads SOURCE_DIR/pricelist.json and the design sources SOURCE_DIR/albums/*.json
and SOURCE_DIR/calendars/*.json, and writes each image a design names through
its "<key>_file" entries to the same relative path below OUT_DIR/albums or
OUT_DIR/calendars. The look of a design comes from the last part of its file
name ("negyzet-akvarell" is drawn in the "akvarell" style). Page backgrounds
have the aspect of the product's page (1000 px on the long side), previews are
400 x 300 px. The pictures of the two web pages go to OUT_DIR/pages/images.

Every random choice comes from a generator seeded with the picture's name, so
the output is the same on every run.
"""

import json
import math
import random
import sys
import zlib
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont, ImageOps

LONG_SIDE = 1000
PREVIEW_SIZE = (400, 300)
JPEG_QUALITY = 88
FONT_DIR = Path("/usr/share/fonts/truetype/dejavu")
WEEKDAYS = ["H", "K", "Sze", "Cs", "P", "Szo", "V"]


def rng_for(name):
    return random.Random(zlib.crc32(name.encode("utf-8")))


def font(name, size):
    try:
        return ImageFont.truetype(str(FONT_DIR / name), size)
    except OSError:
        return ImageFont.load_default()


def page_pixels(width_mm, height_mm):
    scale = LONG_SIDE / max(width_mm, height_mm)
    return round(width_mm * scale), round(height_mm * scale)


def gradient(size, top, bottom, horizontal=False):
    ramp = Image.linear_gradient("L")
    if horizontal:
        ramp = ramp.rotate(90, expand=True).transpose(Image.Transpose.FLIP_LEFT_RIGHT)
    return ImageOps.colorize(ramp, black=top, white=bottom).resize(size, Image.Resampling.BICUBIC)


def paper(size, top, bottom, rng, grain=14):
    """A soft gradient darkened by a fine, blurred paper grain."""
    small = (max(1, size[0] // 3), max(1, size[1] // 3))
    noise = Image.frombytes("L", small, rng.randbytes(small[0] * small[1]))
    noise = noise.resize(size, Image.Resampling.BICUBIC).filter(ImageFilter.GaussianBlur(1))
    noise = Image.eval(noise, lambda v: 255 - grain * v // 255).convert("RGB")
    return ImageChops.multiply(gradient(size, top, bottom), noise)


def blob_points(cx, cy, radius, rng, corners=14, jitter=0.35):
    points = []
    for i in range(corners):
        angle = 2 * math.pi * i / corners
        r = radius * (1 + rng.uniform(-jitter, jitter))
        points.append((cx + r * math.cos(angle), cy + r * 0.8 * math.sin(angle)))
    return points


def watercolour(image, cx, cy, radius, colour, rng, layers=5):
    """Translucent, blurred washes with a darker rim, like wet paint on paper."""
    layer = Image.new("RGBA", image.size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(layer)
    for _ in range(layers):
        x = cx + rng.uniform(-radius, radius) * 0.4
        y = cy + rng.uniform(-radius, radius) * 0.4
        r = radius * rng.uniform(0.5, 1.0)
        points = blob_points(x, y, r, rng)
        draw.polygon(points, fill=colour + (52,))
        draw.line(points + points[:1], fill=colour + (95,), width=max(1, round(r / 30)))
    layer = layer.filter(ImageFilter.GaussianBlur(max(1.0, radius / 45)))
    image.alpha_composite(layer)


def leaf(draw, cx, cy, length, angle, colour):
    width = length * 0.38
    outline = []
    for i in range(21):
        t = i / 20
        outline.append((t * length, width * math.sin(math.pi * t) * (1 - 0.3 * t)))
    outline += [(x, -y) for x, y in reversed(outline)]
    cos_a, sin_a = math.cos(angle), math.sin(angle)

    def place(x, y):
        return (cx + x * cos_a - y * sin_a, cy + x * sin_a + y * cos_a)

    draw.polygon([place(x, y) for x, y in outline], fill=colour)
    vein = tuple(max(0, c - 50) for c in colour[:3]) + colour[3:]
    draw.line([place(-length * 0.15, 0), place(length * 0.9, 0)], fill=vein, width=max(1, round(length / 40)))
    for i in range(1, 5):
        x = length * i / 5.5
        for side in (1, -1):
            draw.line([place(x, 0), place(x + length * 0.12, side * width * 0.55)], fill=vein,
                      width=max(1, round(length / 70)))


def snowflake(draw, cx, cy, radius, colour):
    line_width = max(1, round(radius / 10))
    for i in range(6):
        angle = math.pi * i / 3
        tip = (cx + radius * math.cos(angle), cy + radius * math.sin(angle))
        draw.line([(cx, cy), tip], fill=colour, width=line_width)
        for along in (0.45, 0.7):
            bx, by = cx + radius * along * math.cos(angle), cy + radius * along * math.sin(angle)
            for side in (-1, 1):
                branch = angle + side * math.pi / 4
                draw.line([(bx, by), (bx + radius * 0.3 * math.cos(branch), by + radius * 0.3 * math.sin(branch))],
                          fill=colour, width=line_width)


def flower(draw, cx, cy, radius, petal, centre):
    for i in range(5):
        angle = 2 * math.pi * i / 5
        px, py = cx + radius * 0.55 * math.cos(angle), cy + radius * 0.55 * math.sin(angle)
        r = radius * 0.45
        draw.ellipse([px - r, py - r, px + r, py + r], fill=petal)
    r = radius * 0.28
    draw.ellipse([cx - r, cy - r, cx + r, cy + r], fill=centre)


def sun(image, cx, cy, radius, colour):
    glow = Image.new("RGBA", image.size, (0, 0, 0, 0))
    ImageDraw.Draw(glow).ellipse([cx - radius * 2, cy - radius * 2, cx + radius * 2, cy + radius * 2],
                                 fill=colour + (90,))
    image.alpha_composite(glow.filter(ImageFilter.GaussianBlur(radius * 0.8)))
    ImageDraw.Draw(image).ellipse([cx - radius, cy - radius, cx + radius, cy + radius], fill=colour + (255,))


def heart(draw, cx, cy, size, colour):
    points = []
    for i in range(40):
        t = 2 * math.pi * i / 40
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        points.append((cx + x * size / 32, cy - y * size / 32))
    draw.polygon(points, fill=colour)


def compass(draw, cx, cy, radius, colour, light):
    draw.ellipse([cx - radius, cy - radius, cx + radius, cy + radius], outline=colour, width=max(1, round(radius / 30)))
    draw.ellipse([cx - radius * 0.85, cy - radius * 0.85, cx + radius * 0.85, cy + radius * 0.85], outline=colour,
                 width=max(1, round(radius / 60)))
    for i in range(8):
        angle = math.pi * i / 4 - math.pi / 2
        length = radius * (0.95 if i % 2 == 0 else 0.55)
        side = angle + math.pi / 2
        tip = (cx + length * math.cos(angle), cy + length * math.sin(angle))
        base = radius * 0.12
        left = (cx + base * math.cos(side), cy + base * math.sin(side))
        right = (cx - base * math.cos(side), cy - base * math.sin(side))
        draw.polygon([tip, left, (cx, cy)], fill=colour)
        draw.polygon([tip, right, (cx, cy)], fill=light)


def hills(draw, size, base, amplitude, colour, rng):
    width, height = size
    phase, frequency = rng.uniform(0, 6.3), rng.uniform(1.5, 3.5)
    points = [(0, height)]
    for i in range(65):
        x = width * i / 64
        y = base + amplitude * (math.sin(frequency * x / width * math.pi + phase)
                                + 0.4 * math.sin(3.1 * frequency * x / width * math.pi + 2 * phase))
        points.append((x, y))
    points.append((width, height))
    draw.polygon(points, fill=colour)


def mountains(draw, size, base, peak, colour, rng):
    width, height = size
    points = [(0, height), (0, base)]
    x = 0.0
    while x < width:
        x += width * rng.uniform(0.08, 0.18)
        points.append((x, base - peak * rng.uniform(0.3, 1.0)))
        x += width * rng.uniform(0.05, 0.12)
        points.append((x, base - peak * rng.uniform(0.0, 0.3)))
    points.append((width, height))
    draw.polygon(points, fill=colour)


SKIES = [((96, 150, 214), (246, 214, 170)), ((62, 104, 170), (200, 226, 240)),
         ((250, 170, 110), (255, 232, 190)), ((120, 170, 210), (232, 240, 236))]
LANDS = [[(92, 128, 76), (60, 96, 60), (40, 70, 48)], [(150, 160, 110), (104, 128, 82), (70, 96, 64)],
         [(120, 96, 120), (84, 70, 100), (52, 48, 76)], [(110, 150, 120), (70, 120, 100), (40, 90, 80)]]


def sample_photo(size, name):
    """A small landscape 'photograph' standing for a customer's picture."""
    rng = rng_for(name)
    final_size = size
    size = (size[0] * 2, size[1] * 2)
    width, height = size
    sky = rng.choice(SKIES)
    image = gradient(size, sky[0], sky[1]).convert("RGBA")
    sun(image, rng.uniform(0.2, 0.8) * width, rng.uniform(0.15, 0.35) * height, min(size) * 0.07, (255, 240, 200))
    draw = ImageDraw.Draw(image)
    land = rng.choice(LANDS)
    if rng.random() < 0.5:
        mountains(draw, size, height * 0.62, height * 0.3, land[0], rng)
    for i, colour in enumerate(land):
        hills(draw, size, height * (0.62 + 0.12 * i), height * 0.05, colour, rng)
    if rng.random() < 0.5:
        for _ in range(rng.randint(3, 7)):
            x, y = rng.uniform(0, width), height * rng.uniform(0.75, 0.95)
            h = height * rng.uniform(0.12, 0.2)
            draw.polygon([(x, y - h), (x - h * 0.3, y), (x + h * 0.3, y)], fill=(30, 60, 40))
    return image.convert("RGB").resize(final_size, Image.Resampling.LANCZOS)


def paste_fill(target, picture, box):
    """Pastes picture into box (left, top, right, bottom), cropped to fill it."""
    left, top, right, bottom = [round(v) for v in box]
    if right - left < 2 or bottom - top < 2:
        return
    target.paste(ImageOps.fit(picture, (right - left, bottom - top), Image.Resampling.LANCZOS), (left, top))


def drop_shadow(image, box, radius, offset, strength=110):
    shadow = Image.new("RGBA", image.size, (0, 0, 0, 0))
    left, top, right, bottom = box
    ImageDraw.Draw(shadow).rectangle([left + offset, top + offset, right + offset, bottom + offset],
                                     fill=(0, 0, 0, strength))
    image.alpha_composite(shadow.filter(ImageFilter.GaussianBlur(radius)))


# Styles: each paints the decoration of a page of the given size and names the
# colours that frames, texts and calendar grids use on it.

def style_akvarell(size, rng):
    image = paper(size, (252, 249, 243), (246, 240, 230), rng).convert("RGBA")
    width, height = size
    palette = [(70, 140, 200), (220, 100, 130), (60, 170, 150), (240, 160, 60), (140, 100, 200)]
    corners = [(0, 0), (width, 0), (0, height), (width, height)]
    for i, (x, y) in enumerate(corners):
        watercolour(image, x, y, min(size) * rng.uniform(0.22, 0.32), palette[i % len(palette)], rng)
    for _ in range(6):
        watercolour(image, rng.uniform(0, width), rng.choice([rng.uniform(0, 0.1), rng.uniform(0.9, 1)]) * height,
                    min(size) * 0.08, rng.choice(palette), rng, layers=3)
    return image, (70, 100, 140)


def style_levelek(size, rng):
    image = paper(size, (250, 244, 230), (240, 228, 206), rng).convert("RGBA")
    width, height = size
    layer = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(layer)
    colours = [(196, 98, 45), (222, 160, 60), (150, 60, 40), (128, 140, 60), (205, 120, 50)]
    for _ in range(70):
        edge = rng.randrange(4)
        along = rng.random()
        depth = abs(rng.gauss(0, 0.04))
        x, y = [(along * width, depth * height), (along * width, (1 - depth) * height),
                (depth * width, along * height), ((1 - depth) * width, along * height)][edge]
        leaf(draw, x, y, min(size) * rng.uniform(0.04, 0.09), rng.uniform(0, 2 * math.pi),
             rng.choice(colours) + (rng.randint(170, 235),))
    image.alpha_composite(layer.filter(ImageFilter.GaussianBlur(0.6)))
    return image, (140, 64, 36)


def style_utazas(size, rng):
    image = gradient(size, (232, 240, 246), (246, 236, 218)).convert("RGBA")
    width, height = size
    draw = ImageDraw.Draw(image)
    step = min(size) / 10
    for i in range(1, 40):
        draw.line([(i * step, 0), (i * step - width * 0.1, height)], fill=(200, 212, 222), width=1)
        draw.line([(0, i * step), (width, i * step + height * 0.05)], fill=(200, 212, 222), width=1)
    for _ in range(3):
        points = [(rng.uniform(0, width), rng.uniform(0, height)) for _ in range(4)]
        for i in range(60):
            t = i / 60
            a, b, c, d = points
            x = (1 - t) ** 3 * a[0] + 3 * (1 - t) ** 2 * t * b[0] + 3 * (1 - t) * t * t * c[0] + t ** 3 * d[0]
            y = (1 - t) ** 3 * a[1] + 3 * (1 - t) ** 2 * t * b[1] + 3 * (1 - t) * t * t * c[1] + t ** 3 * d[1]
            if i % 2 == 0:
                r = min(size) / 250
                draw.ellipse([x - r, y - r, x + r, y + r], fill=(196, 80, 60))
    compass(draw, width * 0.88, height * 0.84, min(size) * 0.09, (40, 80, 120), (170, 190, 210))
    for _ in range(3):
        x, y, r = rng.uniform(0.05, 0.6) * width, rng.uniform(0.05, 0.3) * height, min(size) * 0.05
        draw.ellipse([x - r, y - r, x + r, y + r], outline=(150, 60, 70), width=max(1, round(r / 12)))
        draw.ellipse([x - r * 0.8, y - r * 0.8, x + r * 0.8, y + r * 0.8], outline=(150, 60, 70), width=1)
    return image, (40, 80, 120)


def style_eskuvo(size, rng):
    image = gradient(size, (255, 252, 244), (246, 238, 222)).convert("RGBA")
    width, height = size
    draw = ImageDraw.Draw(image)
    gold, light = (184, 150, 80), (222, 200, 150)
    inset = min(size) * 0.025
    draw.rectangle([inset, inset, width - inset, height - inset], outline=gold, width=max(2, round(inset / 6)))
    inset2 = inset * 1.5
    draw.rectangle([inset2, inset2, width - inset2, height - inset2], outline=light, width=max(1, round(inset / 12)))
    radius = min(size) * 0.08
    for cx, cy, start in [(inset2, inset2, 0), (width - inset2, inset2, 90),
                          (width - inset2, height - inset2, 180), (inset2, height - inset2, 270)]:
        for k in range(3):
            r = radius * (0.5 + 0.25 * k)
            draw.arc([cx - r, cy - r, cx + r, cy + r], start, start + 90, fill=gold, width=max(1, round(inset / 10)))
    layer = Image.new("RGBA", size, (0, 0, 0, 0))
    hearts = ImageDraw.Draw(layer)
    for _ in range(18):
        x = rng.choice([rng.uniform(0.05, 0.2), rng.uniform(0.8, 0.95)]) * width
        y = rng.uniform(0.08, 0.92) * height
        heart(hearts, x, y, min(size) * rng.uniform(0.015, 0.035), (220, 150, 160, rng.randint(90, 170)))
    image.alpha_composite(layer)
    return image, gold


def style_evszakok(size, rng):
    image = paper(size, (246, 250, 252), (250, 246, 236), rng).convert("RGBA")
    width, height = size
    layer = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(layer)
    unit = min(size)
    for _ in range(12):
        snowflake(draw, rng.uniform(0, 0.35) * width, rng.uniform(0, 0.12) * height, unit * rng.uniform(0.015, 0.035),
                  (120, 160, 210, 200))
    for _ in range(10):
        flower(draw, rng.uniform(0.65, 1) * width, rng.uniform(0, 0.1) * height, unit * rng.uniform(0.02, 0.035),
               (236, 150, 180, 220), (250, 210, 90, 255))
    for _ in range(14):
        leaf(draw, rng.uniform(0.6, 1) * width, rng.uniform(0.9, 1) * height, unit * rng.uniform(0.04, 0.07),
             rng.uniform(0, 6.3), rng.choice([(200, 100, 40, 220), (220, 160, 50, 220), (160, 70, 40, 220)]))
    for _ in range(12):
        leaf(draw, rng.uniform(0, 0.4) * width, rng.uniform(0.9, 1) * height, unit * rng.uniform(0.04, 0.07),
             rng.uniform(0, 6.3), rng.choice([(90, 160, 80, 220), (120, 180, 70, 220)]))
    image.alpha_composite(layer)
    return image, (60, 110, 90)


def style_letisztult(size, rng):
    image = gradient(size, (253, 253, 251), (240, 240, 236)).convert("RGBA")
    width, height = size
    draw = ImageDraw.Draw(image)
    colours = [(230, 90, 70), (245, 180, 60), (60, 140, 170), (40, 60, 80)]
    x = 0.0
    for colour in colours:
        bar = width * rng.uniform(0.006, 0.014)
        draw.rectangle([x, 0, x + bar, height], fill=colour)
        x += bar + width * 0.004
    for i in range(3):
        y = height * (0.94 + 0.012 * i)
        draw.line([(width * 0.1, y), (width * 0.95, y)], fill=colours[i], width=max(1, round(height / 500)))
    return image, (40, 60, 80)


def style_termeszet(size, rng):
    width, height = size
    image = gradient(size, (150, 196, 228), (250, 244, 230)).convert("RGBA")
    sun(image, width * 0.82, height * 0.06, min(size) * 0.035, (255, 236, 170))
    draw = ImageDraw.Draw(image)
    mountains(draw, size, height * 0.9, height * 0.12, (150, 170, 190), rng)
    mountains(draw, size, height * 0.94, height * 0.08, (100, 128, 150), rng)
    hills(draw, size, height * 0.97, height * 0.01, (70, 110, 90), rng)
    for _ in range(5):
        x, y = rng.uniform(0.05, 0.6) * width, rng.uniform(0.02, 0.1) * height
        w = width * rng.uniform(0.01, 0.02)
        draw.line([(x - w, y), (x, y + w * 0.5), (x + w, y)], fill=(60, 70, 90), width=max(1, round(w / 6)))
    return image, (50, 90, 70)


STYLES = {"akvarell": style_akvarell, "levelek": style_levelek, "utazas": style_utazas,
          "eskuvo": style_eskuvo, "evszakok": style_evszakok, "letisztult": style_letisztult,
          "termeszet": style_termeszet}


def decorated_page(style, size, name):
    return STYLES[style](size, rng_for(name))


def mm_box(box_mm, scale):
    left, top, width, height = box_mm
    return (left * scale, top * scale, (left + width) * scale, (top + height) * scale)


def picture_frame(image, box, accent):
    """A white mat with a soft shadow and a thin line around a picture window."""
    pad = min(image.size) * 0.012
    left, top, right, bottom = box
    mat = (left - pad, top - pad, right + pad, bottom + pad)
    drop_shadow(image, mat, pad * 0.8, pad * 0.4, 70)
    draw = ImageDraw.Draw(image)
    draw.rectangle(mat, fill=(255, 255, 255))
    draw.rectangle(box, fill=(226, 226, 222))
    draw.rectangle([left - pad * 0.4, top - pad * 0.4, right + pad * 0.4, bottom + pad * 0.4], outline=accent,
                   width=max(1, round(pad / 8)))


def month_grid(image, area, accent):
    """Weekday heads and an empty 6 x 7 day grid: the same for every month."""
    left, top, right, bottom = area
    if bottom - top < 40:
        return
    panel = Image.new("RGBA", image.size, (0, 0, 0, 0))
    ImageDraw.Draw(panel).rounded_rectangle(area, radius=(right - left) * 0.02, fill=(255, 255, 255, 170))
    image.alpha_composite(panel)
    draw = ImageDraw.Draw(image)
    cell_w = (right - left) / 7
    head = (bottom - top) * 0.14
    cell_h = (bottom - top - head) / 6
    label = font("DejaVuSans-Bold.ttf", max(8, round(head * 0.55)))
    for i, day in enumerate(WEEKDAYS):
        colour = (190, 60, 50) if i == 6 else accent
        draw.text((left + cell_w * (i + 0.5), top + head * 0.5), day, fill=colour, font=label, anchor="mm")
    line = tuple(c + (255 - c) * 2 // 3 for c in accent)
    for row in range(7):
        y = top + head + row * cell_h
        draw.line([(left + cell_w * 0.1, y), (right - cell_w * 0.1, y)], fill=line, width=1)
    for col in range(1, 7):
        x = left + col * cell_w
        draw.line([(x, top + head), (x, bottom)], fill=line, width=1)


def cover_title(image, area, accent):
    left, top, right, bottom = area
    if bottom - top < 30:
        return
    title = font("DejaVuSerif-Bold.ttf", max(10, round(min((bottom - top) * 0.45, (right - left) * 0.13))))
    ImageDraw.Draw(image).text(((left + right) / 2, (top + bottom) / 2), "Naptár", fill=accent, font=title,
                               anchor="mm")


def calendar_background(style, name, page_mm, window_mm, cover):
    size = page_pixels(*page_mm)
    scale = size[0] / page_mm[0]
    image, accent = decorated_page(style, size, name)
    box = mm_box(window_mm, scale)
    picture_frame(image, box, accent)
    margin = 10 * scale
    area = (margin, box[3] + margin * 1.2, size[0] - margin, size[1] - margin * 1.4)
    if cover:
        cover_title(image, area, accent)
    else:
        month_grid(image, area, accent)
    return image.convert("RGB")


def window(page, orientation):
    return tuple(page[f"{orientation}_{key}"] for key in ("left", "top", "width", "height"))


def album_background(style, name, page_mm):
    image, _ = decorated_page(style, page_pixels(*page_mm), name)
    return image.convert("RGB")


def fake_text(image, box, colour):
    left, top, right, bottom = box
    draw = ImageDraw.Draw(image)
    lines = max(1, min(4, int((bottom - top) / 7)))
    step = (bottom - top) / (lines + 1)
    for i in range(lines):
        y = top + step * (i + 1)
        end = right - (right - left) * (0.35 if i == lines - 1 else 0.05)
        draw.line([(left + 2, y), (end, y)], fill=colour, width=2)


def preview_canvas(name):
    image = gradient(PREVIEW_SIZE, (236, 232, 226), (206, 200, 192)).convert("RGBA")
    return image


def album_preview(style, name, album_type, background):
    image = preview_canvas(name)
    page_w, page_h = album_type["page_width"], album_type["page_height"]
    scale = min(360 / (2 * page_w), 240 / page_h)
    width, height = round(page_w * scale), round(page_h * scale)
    left, top = (PREVIEW_SIZE[0] - 2 * width) // 2, (PREVIEW_SIZE[1] - height) // 2
    drop_shadow(image, (left, top, left + 2 * width, top + height), 6, 4)
    page = background.resize((width, height), Image.Resampling.LANCZOS)
    _, accent = decorated_page(style, (8, 8), name)
    layouts = album_type["page_types"]
    for side, layout in enumerate([layouts[0], layouts[min(2, len(layouts) - 1)]]):
        spread = page.copy().convert("RGBA")
        for n, item in enumerate(layout["objects"]):
            box = mm_box((item["left"], item["top"], item["width"], item["height"]), scale)
            if item["kind"] == 1:
                paste_fill(spread, sample_photo((160, 120), f"{name}-{side}-{n}"), box)
            else:
                fake_text(spread, box, accent)
        image.alpha_composite(spread, (left + side * width, top))
    draw = ImageDraw.Draw(image)
    draw.line([(left + width, top), (left + width, top + height)], fill=(150, 140, 130), width=2)
    return image.convert("RGB")


def calendar_preview(name, calendar_type, cover, month):
    image = preview_canvas(name)
    page_w, page_h = calendar_type["page_width"], calendar_type["page_height"]
    scale = min(170 / page_w, 260 / page_h)
    width, height = round(page_w * scale), round(page_h * scale)
    pages = calendar_type["pages"]
    top = (PREVIEW_SIZE[1] - height) // 2
    for n, (background, page, orientation) in enumerate([(cover, pages[0], "landscape"),
                                                          (month, pages[1], "portrait")]):
        left = PREVIEW_SIZE[0] // 2 - width - 8 + n * (width + 16)
        drop_shadow(image, (left, top, left + width, top + height), 5, 3)
        sheet = background.resize((width, height), Image.Resampling.LANCZOS).convert("RGBA")
        photo_size = (160, 120) if orientation == "landscape" else (120, 160)
        paste_fill(sheet, sample_photo(photo_size, f"{name}-{n}"), mm_box(window(page, orientation), scale))
        image.alpha_composite(sheet, (left, top))
    return image.convert("RGB")


def save(image, path):
    path.parent.mkdir(parents=True, exist_ok=True)
    if path.suffix.lower() == ".png":
        image.save(path, "PNG", optimize=False)
    else:
        image.save(path, "JPEG", quality=JPEG_QUALITY, optimize=True)


def load_json(path):
    with open(path, encoding="utf-8") as handle:
        return json.load(handle)


def by_id(entries, identifier, what):
    for entry in entries:
        if entry["id"] == identifier:
            return entry
    raise SystemExit(f"{what} {identifier} is not in the price list")


def style_of(path):
    style = path.stem.split("-")[-1]
    if style not in STYLES:
        raise SystemExit(f"{path.name}: no drawing style '{style}' (known: {', '.join(sorted(STYLES))})")
    return style


def draw_album(path, pricelist, out):
    design = load_json(path)
    album_type = by_id(pricelist["album_types"], design["album_type_id"], "album type")
    style, name = style_of(path), path.stem
    page_mm = (album_type["page_width"], album_type["page_height"])
    background = album_background(style, name, page_mm)
    save(background, out / design["background_file"])
    save(album_preview(style, name, album_type, background), out / design["preview_file"])


def draw_calendar(path, pricelist, out):
    design = load_json(path)
    calendar_type = by_id(pricelist["calendar_types"], design["calendar_type_id"], "calendar type")
    style, name = style_of(path), path.stem
    page_mm = (calendar_type["page_width"], calendar_type["page_height"])
    cover_page, month_page = calendar_type["pages"][0], calendar_type["pages"][1]
    images = {}
    for kind, page in (("cover", cover_page), ("page", month_page)):
        for orientation in ("landscape", "portrait"):
            images[f"{kind}_{orientation}"] = calendar_background(
                style, f"{name}-{kind}", page_mm, window(page, orientation), kind == "cover" and page["cover"])
    for key, image in images.items():
        save(image, out / design[key + "_file"])
    preview = calendar_preview(name, calendar_type, images["cover_landscape"], images["page_portrait"])
    save(preview, out / design["preview_file"])


def draw_logo():
    image = Image.new("RGBA", (520, 120), (255, 255, 255, 0))
    draw = ImageDraw.Draw(image)
    cx, cy, r = 60, 60, 46
    colours = [(230, 90, 70), (245, 180, 60), (120, 180, 90), (60, 140, 170), (110, 90, 170), (220, 110, 160)]
    for i, colour in enumerate(colours):
        draw.pieslice([cx - r, cy - r, cx + r, cy + r], i * 60 - 90, i * 60 - 30, fill=colour)
    draw.regular_polygon((cx, cy, r * 0.42), 6, rotation=30, fill=(255, 255, 255))
    draw.text((124, 34), "Lumora", fill=(40, 60, 80), font=font("DejaVuSerif-Bold.ttf", 44), anchor="lm")
    draw.text((126, 84), "Fotólabor", fill=(110, 120, 130), font=font("DejaVuSans.ttf", 30), anchor="lm")
    return image


def draw_banner():
    size = (720, 260)
    image = gradient(size, (250, 244, 232), (232, 222, 206), horizontal=True).convert("RGBA")
    rng = rng_for("banner")
    for n in range(6):
        w, h = (200, 150) if n % 2 == 0 else (150, 200)
        photo = sample_photo((w - 16, h - 16), f"banner-{n}")
        card = Image.new("RGBA", (w, h), (255, 255, 255, 255))
        card.paste(photo, (8, 8))
        card = card.rotate(rng.uniform(-14, 14), expand=True, resample=Image.Resampling.BICUBIC)
        x, y = 20 + n * 112, rng.randint(10, 60)
        shadow = Image.new("RGBA", size, (0, 0, 0, 0))
        shadow.paste((0, 0, 0, 90), (x + 6, y + 6), card.getchannel("A"))
        image.alpha_composite(shadow.filter(ImageFilter.GaussianBlur(5)))
        image.alpha_composite(card, (x, y))
    return image.convert("RGB")


def draw_size_chart(photo_sizes):
    """The print sizes of the price list drawn to scale, one inside the other."""
    largest = max(max(s["width_mm"], s["height_mm"]) for s in photo_sizes)
    scale = 340 / largest
    image = Image.new("RGB", (300, 380), (255, 255, 255))
    draw = ImageDraw.Draw(image)
    label = font("DejaVuSans.ttf", 13)
    colours = [(230, 90, 70), (245, 160, 40), (120, 170, 80), (60, 140, 170), (110, 90, 170), (40, 60, 80)]
    ordered = sorted(photo_sizes, key=lambda s: s["width_mm"] * s["height_mm"], reverse=True)
    for n, entry in enumerate(ordered):
        w, h = sorted((entry["width_mm"], entry["height_mm"]))
        box = [10, 370 - h * scale, 10 + w * scale, 370]
        colour = colours[n % len(colours)]
        draw.rectangle(box, outline=colour, width=2)
        draw.text((box[2] - 4, box[1] + 3), entry["name"], fill=colour, font=label, anchor="ra")
    return image


def draw_pages(pricelist, out):
    images = out / "pages" / "images"
    save(draw_logo(), images / "logo.png")
    save(draw_banner(), images / "labor.jpg")
    save(draw_size_chart(pricelist["photo_sizes"]), images / "meretek.png")


def main(argv):
    if len(argv) != 3:
        raise SystemExit("usage: draw_designs.py SOURCE_DIR OUT_DIR")
    source, out = Path(argv[1]), Path(argv[2])
    pricelist = load_json(source / "pricelist.json")
    for path in sorted((source / "albums").glob("*.json")):
        draw_album(path, pricelist, out / "albums")
    for path in sorted((source / "calendars").glob("*.json")):
        draw_calendar(path, pricelist, out / "calendars")
    draw_pages(pricelist, out)


if __name__ == "__main__":
    main(sys.argv)
