#!/usr/bin/env python3
"""Writes the interface sprites of content/sprites/ as PNG files (plain Python, no packages).

Each sprite is a few shapes given as signed distance functions, antialiased over one pixel.
Run from the repository root: tools/make_sprites.py content/sprites
"""
import math
import os
import struct
import sys
import zlib


def write_png(path, size, pixels, height=None):
    height = height or size
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(size):
            raw.extend(pixels[y * size + x])
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def render(size, layers):
    """layers: list of (sdf(x, y) in [-1, 1] units, (r, g, b, a)); later layers draw on top."""
    px = []
    aa = 2.0 / size
    for j in range(size):
        for i in range(size):
            x = (i + 0.5) / size * 2 - 1
            y = 1 - (j + 0.5) / size * 2
            r = g = b = a = 0.0
            for sdf, (cr, cg, cb, ca) in layers:
                cover = min(1.0, max(0.0, 0.5 - sdf(x, y) / aa)) * ca
                r = cr * cover + r * (1 - cover)
                g = cg * cover + g * (1 - cover)
                b = cb * cover + b * (1 - cover)
                a = cover + a * (1 - cover)
            if a > 0:
                px.append((int(r / a * 255 + 0.5) if a else 0, int(g / a * 255 + 0.5), int(b / a * 255 + 0.5),
                           int(a * 255 + 0.5)))
            else:
                px.append((255, 255, 255, 0))
    return px


def circle(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) - radius


def ring(cx, cy, radius, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - radius) - width


def box(cx, cy, hx, hy, corner=0.0):
    def f(x, y):
        dx, dy = abs(x - cx) - hx + corner, abs(y - cy) - hy + corner
        return math.hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0) - corner
    return f


def triangle(p0, p1, p2):
    def f(x, y):
        def edge(a, b):
            ex, ey = b[0] - a[0], b[1] - a[1]
            return ((x - a[0]) * ey - (y - a[1]) * ex) / math.hypot(ex, ey)
        return max(edge(p0, p1), edge(p1, p2), edge(p2, p0))
    return f


def rotated(sdf, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return lambda x, y: sdf(c * x + s * y, -s * x + c * y)


WHITE = (1, 1, 1, 1)
SPRITES = {
    "circle": [(circle(0, 0, 0.96), WHITE)],
    "stick_base": [(circle(0, 0, 0.96), (1, 1, 1, 0.25)), (ring(0, 0, 0.9, 0.05), (1, 1, 1, 0.8))],
    "stick_handle": [(circle(0, 0, 0.9), (1, 1, 1, 0.9))],
    "rounded": [(box(0, 0, 0.96, 0.96, 0.3), WHITE)],
    "coin": [(circle(0, 0, 0.92), (0.85, 0.6, 0.1, 1)), (circle(0, 0, 0.72), (1.0, 0.82, 0.25, 1)),
             (box(0, 0, 0.12, 0.42, 0.05), (0.85, 0.6, 0.1, 1))],
    "enemy_icon": [(circle(0, 0.05, 0.85), (0.9, 0.25, 0.25, 1)), (circle(-0.32, 0.15, 0.17), WHITE),
                   (circle(0.32, 0.15, 0.17), WHITE), (box(0, -0.4, 0.35, 0.08), (0.3, 0.05, 0.05, 1))],
    "chest_icon": [(box(0, -0.15, 0.85, 0.55, 0.1), (0.65, 0.4, 0.15, 1)),
                   (box(0, 0.45, 0.85, 0.25, 0.2), (0.8, 0.5, 0.2, 1)), (box(0, 0.05, 0.12, 0.18), (1, 0.85, 0.3, 1))],
    "marker": [(triangle((0, 0.95), (0.6, -0.2), (-0.6, -0.2)), (1, 0.3, 0.3, 1)),
               (circle(0, -0.35, 0.5), (1, 0.3, 0.3, 1))],
    "finger": [(circle(0, 0.35, 0.42), (1, 0.9, 0.8, 1)), (box(0, -0.35, 0.3, 0.55, 0.25), (1, 0.9, 0.8, 1)),
               (ring(0, 0.35, 0.42, 0.04), (0.2, 0.2, 0.2, 1))],
    "sword_icon": [(rotated(box(0, 0.15, 0.1, 0.75, 0.05), -45), WHITE),
                   (rotated(box(0, -0.55, 0.35, 0.07), -45), (0.8, 0.8, 0.8, 1)),
                   (rotated(box(0, -0.78, 0.07, 0.2), -45), (0.6, 0.4, 0.2, 1))],
    "lock": [(ring(0, 0.3, 0.35, 0.09), WHITE), (box(0, -0.3, 0.55, 0.42, 0.08), WHITE)],
    "check": [(rotated(box(-0.2, -0.1, 0.1, 0.35), 45), WHITE), (rotated(box(0.25, 0.1, 0.1, 0.6), -35), WHITE)],
}


def fade(width, height, solid_from):
    """White that turns from clear at the top row to opaque at `solid_from` of the height (a
    smooth step) and stays opaque below: the pit's fall into the dark (its material tints it)."""
    px = []
    for j in range(height):
        t = min(1.0, (j + 0.5) / height / solid_from)
        a = t * t * (3 - 2 * t)
        # The last rows are clear again: materials repeat their textures, and the filtering at
        # the top edge reaches across to them (the bottom edge lies deep out of view).
        if j >= height - 2:
            a = 0.0
        px.extend([(255, 255, 255, int(a * 255 + 0.5))] * width)
    return px


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "content/sprites"
    os.makedirs(out, exist_ok=True)
    for name, layers in SPRITES.items():
        write_png(os.path.join(out, name + ".png"), 128, render(128, layers))
    write_png(os.path.join(out, "pit_fade.png"), 8, fade(8, 256, 0.1), height=256)


if __name__ == "__main__":
    main()
