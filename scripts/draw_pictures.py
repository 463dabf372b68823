#!/usr/bin/env python3
"""Draws the window program's pictures into ui/pictures/ as 16-colour PNG files.

start.png / start_disabled.png   the START button's green tick, 18 x 18
about.png / about_disabled.png   the About button's cyan question mark, 18 x 18
preview.png / preview_disabled.png  the Preview button's small display, 18 x 18
ok.png / cancel.png              the dialogs' OK tick and Cancel cross, 18 x 18
calvaro.png                      the program's icon, a small LCD display, 32 x 32
icons/calvaro.svg, calvaro-N.png the same icon for the desktop: scalable, and at the
                                 icon theme's sizes from 16 to 256

Plain Python (zlib only); run it from anywhere: python3 scripts/draw_pictures.py
"""

import math
import struct
import zlib
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "ui" / "pictures"

# Index 0 is transparent; the rest is the classic 16-colour palette.
PALETTE = [
    (0, 0, 0),  # transparent
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
CLEAR, BLACK, MAROON, GREEN, TEAL, SILVER, GREY, RED, LIME, AQUA, WHITE = 0, 1, 2, 3, 7, 8, 9, 10, 11, 15, 16


def write_png(path, pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(colour) for colour in PALETTE))
    png += chunk(b"tRNS", bytes([0] + [255] * (len(PALETTE) - 1)))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    path.write_bytes(png)


def distance_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def stroke(size, points, radius):
    """The pixels within radius of the polyline through points."""
    ink = set()
    for y in range(size):
        for x in range(size):
            cx, cy = x + 0.5, y + 0.5
            for (ax, ay), (bx, by) in zip(points, points[1:]):
                if distance_to_segment(cx, cy, ax, ay, bx, by) <= radius:
                    ink.add((x, y))
                    break
    return ink


def outlined(size, ink, fill, edge):
    """Fills the ink and rings it with a darker edge."""
    pixels = [[CLEAR] * size for _ in range(size)]
    for x, y in ink:
        inner = all((x + dx, y + dy) in ink for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)))
        pixels[y][x] = fill if inner else edge
    return pixels


def disabled(size, ink):
    """The grey, slightly embossed look of a disabled button picture."""
    pixels = [[CLEAR] * size for _ in range(size)]
    for x, y in ink:
        if x + 1 < size and y + 1 < size and (x + 1, y + 1) not in ink:
            pixels[y + 1][x + 1] = WHITE
    for x, y in ink:
        pixels[y][x] = GREY
    return pixels


def tick_ink():
    return stroke(18, [(3.0, 9.5), (7.0, 13.5), (15.0, 4.0)], 1.9)


def cross_ink():
    return stroke(18, [(4.0, 4.0), (14.0, 14.0)], 1.7) | stroke(18, [(14.0, 4.0), (4.0, 14.0)], 1.7)


def question_ink():
    # An arc over the top, a stem down the middle and a dot under it.
    arc = [(9 + 3.8 * math.cos(math.radians(a)), 6.0 - 3.8 * math.sin(math.radians(a)))
           for a in range(160, -61, -20)]
    ink = stroke(18, arc + [(9.0, 10.0), (9.0, 11.0)], 1.6)
    ink |= stroke(18, [(9.0, 15.0), (9.0, 15.01)], 1.7)
    return ink


def preview_picture():
    """A small two-row display: a dark green panel in a black frame, lit dots on it."""
    pixels = [[CLEAR] * 18 for _ in range(18)]
    for y in range(3, 15):
        for x in range(1, 17):
            edge = y in (3, 14) or x in (1, 16)
            pixels[y][x] = BLACK if edge else GREEN
    for top in (5, 10):
        for x in range(3, 15):
            if x % 4 != 2:
                for y in (top, top + 1, top + 2):
                    if (x + y) % 2 == 0 or y == top + 1:
                        pixels[y][x] = LIME
    return pixels


def preview_disabled():
    return disabled(18, {(x, y) for y in range(3, 15) for x in range(1, 17) if y in (3, 14) or x in (1, 16)})


# A 3 x 5 pixel font for the icon's display.
GLYPHS = {
    "C": ["###", "#..", "#..", "#..", "###"],
    "A": [".#.", "#.#", "###", "#.#", "#.#"],
    "L": ["#..", "#..", "#..", "#..", "###"],
    "V": ["#.#", "#.#", "#.#", "#.#", ".#."],
    "R": ["##.", "#.#", "##.", "#.#", "#.#"],
    "O": ["###", "#.#", "#.#", "#.#", "###"],
}


def icon_boxes():
    """The icon as filled boxes (left, top, right, bottom, colour) on a 32 x 32 grid,
    each box covering whole grid cells, later boxes over earlier ones."""
    boxes = [
        (1, 5, 30, 26, BLACK),    # case outline
        (2, 6, 29, 25, SILVER),   # case
        (2, 25, 29, 25, GREY),    # its shadowed lower edge
        (29, 6, 29, 25, GREY),
        (4, 8, 27, 23, GREY),     # the display's sunken frame
        (5, 9, 27, 23, WHITE),
        (5, 9, 26, 22, GREEN),    # the display
    ]
    for row, (text, top) in enumerate((("CALV", 11), ("ARO", 17))):
        left = 7 if row == 0 else 9
        for i, letter in enumerate(text):
            for dy, line in enumerate(GLYPHS[letter]):
                for dx, mark in enumerate(line):
                    if mark == "#":
                        x, y = left + 5 * i + dx, top + dy
                        boxes.append((x, y, x, y, LIME))
    return boxes


def icon():
    size = 32
    pixels = [[CLEAR] * size for _ in range(size)]
    for left, top, right, bottom, colour in icon_boxes():
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                pixels[y][x] = colour
    return pixels


def icon_svg():
    """The icon as a scalable picture, box for box."""
    shapes = "".join(
        '<rect x="%d" y="%d" width="%d" height="%d" fill="#%02x%02x%02x"/>'
        % ((left, top, right - left + 1, bottom - top + 1) + PALETTE[colour])
        for left, top, right, bottom, colour in icon_boxes())
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 32 32" '
            'shape-rendering="crispEdges">' + shapes + '</svg>\n')


def write_rgba_png(path, rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + b"".join(bytes(pixel) for pixel in row) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    path.write_bytes(png)


def icon_at(size):
    """The icon drawn at size x size pixels: each pixel takes the average colour of
    the part of the 32 x 32 picture that it covers."""
    grid = icon()
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            # The grid's area under this pixel, sampled 8 x 8 times.
            r = g = b = a = 0.0
            samples = 8
            for sy in range(samples):
                for sx in range(samples):
                    gx = int((x + (sx + 0.5) / samples) * 32 / size)
                    gy = int((y + (sy + 0.5) / samples) * 32 / size)
                    colour = grid[gy][gx]
                    if colour != CLEAR:
                        cr, cg, cb = PALETTE[colour]
                        r, g, b, a = r + cr, g + cg, b + cb, a + 1
            total = samples * samples
            if a == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(r / a), round(g / a), round(b / a), round(255 * a / total)))
        rows.append(row)
    return rows


# The sizes of the installed icon, as a desktop's icon theme asks for them.
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    tick, question = tick_ink(), question_ink()
    write_png(OUT / "start.png", outlined(18, tick, LIME, GREEN))
    write_png(OUT / "start_disabled.png", disabled(18, tick))
    write_png(OUT / "about.png", outlined(18, question, AQUA, TEAL))
    write_png(OUT / "about_disabled.png", disabled(18, question))
    write_png(OUT / "preview.png", preview_picture())
    write_png(OUT / "preview_disabled.png", preview_disabled())
    write_png(OUT / "ok.png", outlined(18, tick, LIME, GREEN))
    write_png(OUT / "cancel.png", outlined(18, cross_ink(), RED, MAROON))
    write_png(OUT / "calvaro.png", icon())
    icons = OUT / "icons"
    icons.mkdir(exist_ok=True)
    (icons / "calvaro.svg").write_text(icon_svg())
    for size in ICON_SIZES:
        write_rgba_png(icons / ("calvaro-%d.png" % size), icon_at(size))


if __name__ == "__main__":
    main()
