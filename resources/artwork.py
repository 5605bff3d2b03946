#!/usr/bin/env python3
"""Draws the editor's own artwork: the application icons and the logo bitmap.

    python3 resources/artwork.py      # rewrites app.ico, app_small.ico, logo.bmp

The emblem is a shield in pitch green with a white halfway line, a centre
circle and a gold "Z" across it. Everything is drawn here from simple shapes,
with 4 x 4 supersampling; only the standard library is used.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SS = 4  # samples per pixel along each axis

GREEN_DARK = (22, 92, 52)
GREEN_LIGHT = (36, 128, 70)
WHITE = (245, 245, 240)
GOLD = (236, 178, 38)
GOLD_EDGE = (150, 98, 10)
OUTLINE = (18, 48, 30)
BACKGROUND = (240, 240, 240)  # the window's menu-coloured background


def shield(x, y):
    """Inside the shield outline, in unit coordinates (0..1 both ways)?"""
    if y < 0.08 or y > 0.96 or x < 0.10 or x > 0.90:
        return False
    if y < 0.52:
        return True
    # lower part: two arcs meeting in a point at the bottom
    t = (y - 0.52) / (0.96 - 0.52)
    half = 0.40 * math.sqrt(max(0.0, 1.0 - t * t))
    return abs(x - 0.5) <= half


def inside_polygon(px, py, pts):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


# The "Z": top bar, diagonal, bottom bar, as one polygon.
Z = [(0.28, 0.26), (0.72, 0.26), (0.72, 0.35), (0.42, 0.66), (0.72, 0.66), (0.72, 0.75),
     (0.28, 0.75), (0.28, 0.66), (0.58, 0.35), (0.28, 0.35)]


def grow(pts, d):
    cx = sum(p[0] for p in pts) / len(pts)
    cy = sum(p[1] for p in pts) / len(pts)
    out = []
    for x, y in pts:
        dx, dy = x - cx, y - cy
        n = math.hypot(dx, dy) or 1.0
        out.append((x + dx / n * d, y + dy / n * d))
    return out


Z_EDGE = grow(Z, 0.025)


def sample(x, y, background, detail):
    """Colour of the emblem at unit coordinates (x, y); small icons leave out
    the pitch markings, which would only blur at that size."""
    if not shield(x, y):
        return background
    # a thin dark outline just inside the shield edge
    for dx, dy in ((0.025, 0), (-0.025, 0), (0, 0.025), (0, -0.025)):
        if not shield(x + dx, y + dy):
            return OUTLINE
    if inside_polygon(x, y, Z):
        return GOLD
    if inside_polygon(x, y, Z_EDGE):
        return GOLD_EDGE
    if not detail:
        return GREEN_DARK
    r = math.hypot(x - 0.5, y - 0.52)
    if abs(r - 0.17) < 0.014 or (abs(y - 0.52) < 0.012):
        return WHITE
    stripe = int((y - 0.08) / 0.11) % 2
    return GREEN_LIGHT if stripe else GREEN_DARK


def render(size, background, alpha):
    """Rows of (r, g, b, a) pixels, top row first."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0]
            covered = 0
            for sy in range(SS):
                for sx in range(SS):
                    x = (px + (sx + 0.5) / SS) / size
                    y = (py + (sy + 0.5) / SS) / size
                    c = sample(x, y, None if alpha else background, size > 24)
                    if c is None:
                        continue
                    covered += 1
                    for k in range(3):
                        acc[k] += c[k]
            n = SS * SS
            if alpha:
                if covered:
                    row.append(tuple(round(a / covered) for a in acc) + (round(255 * covered / n),))
                else:
                    row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(a / n) for a in acc) + (255,))
        rows.append(row)
    return rows


def bmp_24(rows):
    """A 24-bit bottom-up Windows bitmap file."""
    h = len(rows)
    w = len(rows[0])
    stride = (w * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b, _ in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        pixels += line
    header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(pixels), 0, 0, 14 + len(header))
    return file_header + header + pixels


def icon_image(rows):
    """One 32-bit image of an icon file: BITMAPINFOHEADER, XOR pixels, AND mask."""
    h = len(rows)
    w = len(rows[0])
    xor = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    mask_stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + xor + mask


def ico(sizes):
    images = [icon_image(render(s, None, True)) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, img in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    for img in images:
        out += img
    return out


def main():
    with open(os.path.join(HERE, "app.ico"), "wb") as f:
        f.write(ico([48, 32, 16]))
    with open(os.path.join(HERE, "app_small.ico"), "wb") as f:
        f.write(ico([16, 32]))
    with open(os.path.join(HERE, "logo.bmp"), "wb") as f:
        f.write(bmp_24(render(180, BACKGROUND, False)))


if __name__ == "__main__":
    main()
