#!/usr/bin/env python3
"""Draws the program's window icon, data/Trelludio.ico (Python 3 standard library only).

The picture: five white staff lines on a dark blue rounded square, with a black
note head and stem crossing them, at 16 x 16, 32 x 32 and 48 x 48 (32-bit images
with an alpha channel, as the ICO format stores them).

Usage: tools/make_icon.py [data folder]
"""
import os
import struct
import sys


def draw(size):
    """The icon at `size` pixels: rows top to bottom of (r, g, b, a)."""
    s = size / 32.0
    px = [[(0, 0, 0, 0) for _ in range(size)] for _ in range(size)]
    radius = 6 * s

    def inside_rounded(x, y):
        cx = min(max(x + 0.5, radius), size - radius)
        cy = min(max(y + 0.5, radius), size - radius)
        return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius ** 2

    for y in range(size):
        for x in range(size):
            if inside_rounded(x, y):
                t = y / max(1, size - 1)
                px[y][x] = (int(30 + 40 * t), int(60 + 50 * t), int(140 + 60 * t), 255)
    # Staff lines.
    thickness = max(1, int(round(s)))
    for i in range(5):
        y0 = int(round((9 + 4 * i) * s))
        for y in range(y0, min(size, y0 + thickness)):
            for x in range(int(3 * s), size - int(3 * s)):
                if inside_rounded(x, y):
                    px[y][x] = (235, 235, 245, 255)
    # A note head between the third and fourth lines, its stem going up.
    hx, hy, rx, ry = 13 * s, 19 * s, 3.6 * s, 2.6 * s
    for y in range(size):
        for x in range(size):
            dx, dy = (x + 0.5 - hx), (y + 0.5 - hy)
            # The head, tilted a little.
            u, v = dx * 0.94 + dy * 0.34, -dx * 0.34 + dy * 0.94
            if (u / rx) ** 2 + (v / ry) ** 2 <= 1.0:
                px[y][x] = (10, 10, 10, 255)
    stem_x = int(round(hx + rx * 0.9))
    for y in range(int(5 * s), int(hy)):
        for x in range(stem_x - max(1, int(s)) + 1, stem_x + 1):
            px[y][x] = (10, 10, 10, 255)
    return px


def dib(px):
    """A BITMAPINFOHEADER image with its colour rows bottom-up and the AND mask."""
    size = len(px)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = bytearray()
    for y in range(size - 1, -1, -1):
        for (r, g, b, a) in px[y]:
            colours += bytes((b, g, r, a))
    mask_row = ((size + 31) // 32) * 4
    mask = bytearray()
    for y in range(size - 1, -1, -1):
        row = bytearray(mask_row)
        for x in range(size):
            if px[y][x][3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    return header + bytes(colours) + bytes(mask)


def ico(sizes):
    images = [dib(draw(n)) for n in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", n % 256, n % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    return out


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    path = os.path.join(folder, "Trelludio.ico")
    with open(path + ".tmp", "wb") as f:
        f.write(ico([16, 32, 48]))
    os.replace(path + ".tmp", path)


if __name__ == "__main__":
    main()
