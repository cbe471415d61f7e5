#!/usr/bin/env python3
"""Draws the program's pictures as 24-bit BMP files (Python 3 standard library only).

  data/Plumavo1.bmp  the splash picture: a staff with a treble clef and a rising
                     melody over a piano keyboard (434 x 390, the 1085 x 976 shape)
  data/clefsol.bmp   a small treble clef, shown at the top right of the work screens
  data/cleffa.bmp    a bass clef and data/clefut.bmp a C clef, the same size: the clef
                     pictures of the computer-keyboard screens

Usage: tools/make_splash.py [data folder]
"""
import math
import os
import struct
import sys


class Canvas:
    def __init__(self, width, height, colour=(255, 255, 255)):
        self.w, self.h = width, height
        self.px = [[list(colour) for _ in range(width)] for _ in range(height)]

    def blend(self, x, y, colour, alpha):
        if 0 <= x < self.w and 0 <= y < self.h and alpha > 0:
            p = self.px[y][x]
            a = min(1.0, alpha)
            for i in range(3):
                p[i] = p[i] * (1 - a) + colour[i] * a

    def rect(self, x0, y0, x1, y1, colour, alpha=1.0):
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)))):
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)))):
                self.blend(x, y, colour, alpha)

    def gradient(self, top, bottom):
        for y in range(self.h):
            t = y / max(1, self.h - 1)
            c = [top[i] * (1 - t) + bottom[i] * t for i in range(3)]
            for x in range(self.w):
                self.px[y][x] = list(c)

    def disc(self, cx, cy, r, colour, alpha=1.0):
        """An anti-aliased filled circle."""
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                self.blend(x, y, colour, alpha * max(0.0, min(1.0, r - d + 0.5)))

    def ellipse(self, cx, cy, rx, ry, angle, colour):
        """An anti-aliased filled ellipse turned by `angle` radians."""
        ca, sa = math.cos(angle), math.sin(angle)
        m = max(rx, ry) + 1
        for y in range(int(cy - m), int(cy + m + 1)):
            for x in range(int(cx - m), int(cx + m + 1)):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                u, v = dx * ca + dy * sa, -dx * sa + dy * ca
                d = math.sqrt((u / rx) ** 2 + (v / ry) ** 2)
                self.blend(x, y, colour, max(0.0, min(1.0, (1 - d) * min(rx, ry) + 0.5)))

    def stroke(self, points, width_at, colour):
        """A thick curve through `points`, its half-width given along its length."""
        n = len(points)
        for i, (x, y) in enumerate(points):
            self.disc(x, y, width_at(i / max(1, n - 1)), colour)

    def save(self, path):
        row = self.w * 3
        pad = (4 - row % 4) % 4
        size = 54 + (row + pad) * self.h
        out = bytearray(b"BM" + struct.pack("<IHHI", size, 0, 0, 54))
        out += struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, size - 54, 2835, 2835, 0, 0)
        for y in range(self.h - 1, -1, -1):
            for r, g, b in self.px[y]:
                out += bytes((clamp(b), clamp(g), clamp(r)))
            out += b"\0" * pad
        with open(path, "wb") as f:
            f.write(out)


def clamp(v):
    return max(0, min(255, int(round(v))))


def catmull_rom(ctrl, steps=40):
    """Points along a Catmull-Rom spline through the control points."""
    pts = []
    c = [ctrl[0]] + ctrl + [ctrl[-1]]
    for i in range(1, len(c) - 2):
        p0, p1, p2, p3 = c[i - 1], c[i], c[i + 1], c[i + 2]
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            pts.append(tuple(
                0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2
                       + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in range(2)))
    pts.append(ctrl[-1])
    return pts


# A treble clef in a box 1 wide and 2.6 high; the G line is at y = 1.7.
CLEF = [(0.56, 1.70), (0.46, 1.60), (0.55, 1.45), (0.76, 1.58), (0.72, 1.90), (0.46, 2.02),
        (0.20, 1.86), (0.14, 1.50), (0.34, 1.14), (0.60, 0.84), (0.72, 0.48), (0.66, 0.18),
        (0.52, 0.08), (0.40, 0.34), (0.42, 0.80), (0.50, 1.40), (0.57, 2.05), (0.60, 2.42),
        (0.50, 2.60), (0.36, 2.56), (0.33, 2.44)]


def draw_clef(cv, x, y, scale, colour):
    pts = [(x + px * scale, y + py * scale) for px, py in catmull_rom(CLEF)]

    def width(t):  # thin at the spiral's start, full in the body, thin again on the stem
        return scale * (0.035 + 0.045 * math.sin(math.pi * min(1.0, t * 1.6)) ** 2)

    cv.stroke(pts, width, colour)
    end = pts[-1]
    cv.disc(end[0], end[1] + 0.02 * scale, 0.09 * scale, colour)


def splash(path):
    w, h = 434, 390
    cv = Canvas(w, h)
    cv.gradient((28, 36, 84), (86, 42, 104))
    # Soft light behind the staff.
    for i in range(60):
        cv.disc(217, 120, 200 - 3 * i, (120, 140, 220), 0.012)
    # The staff.
    cream = (246, 238, 214)
    top, gap = 62, 15
    for i in range(5):
        cv.rect(26, top + i * gap, 408, top + i * gap + 1.6, cream, 0.9)
    draw_clef(cv, 30, top - 18, 38, cream)
    # A rising melody of coloured notes.
    colours = [(255, 196, 64), (255, 140, 90), (240, 100, 140), (190, 110, 230),
               (110, 160, 255), (90, 210, 200), (140, 230, 120), (255, 220, 90)]
    for k, c in enumerate(colours):
        x = 110 + k * 38
        step = 8 - k  # from below the staff to above its middle
        y = top + step * gap / 2
        cv.ellipse(x, y, 7.5, 5.2, -0.35, c)
        cv.rect(x + 6.2, y - 40, x + 7.8, y - 1, c)
        if step >= 8:  # ledger line under the staff
            cv.rect(x - 12, top + 5 * gap, x + 12, top + 5 * gap + 1.6, cream, 0.9)
    # The keyboard: two octaves and a C, under a red felt strip.
    kx0, kx1, ky0, ky1 = 22, 412, 214, 366
    cv.rect(kx0 - 8, ky0 - 18, kx1 + 8, ky1 + 8, (24, 16, 22))
    cv.rect(kx0 - 2, ky0 - 8, kx1 + 2, ky0 - 1, (150, 24, 40))
    whites = 15
    kw = (kx1 - kx0) / whites
    for i in range(whites):
        x0 = kx0 + i * kw
        for y in range(ky0, ky1):
            shade = 250 - 30 * ((y - ky0) / (ky1 - ky0)) ** 3
            cv.rect(x0 + 1, y, x0 + kw - 1, y + 1, (shade, shade, shade - 6))
        cv.rect(x0 + 1, ky1 - 6, x0 + kw - 1, ky1, (200, 200, 190))
    # Black keys after C, D, F, G, A of each octave.
    for i in range(whites - 1):
        if i % 7 in (0, 1, 3, 4, 5):
            bx = kx0 + (i + 1) * kw - kw * 0.3
            cv.rect(bx, ky0, bx + kw * 0.6, ky0 + (ky1 - ky0) * 0.62, (20, 20, 26))
            cv.rect(bx + 2, ky0 + 2, bx + kw * 0.6 - 2, ky0 + (ky1 - ky0) * 0.58, (58, 58, 70))
    # The two keys of the melody's first and last notes, lit.
    for i, c in ((0, colours[0]), (7, colours[-1])):
        x0 = kx0 + i * kw
        cv.rect(x0 + 1, ky0 + (ky1 - ky0) * 0.66, x0 + kw - 1, ky1 - 6, c, 0.55)
    cv.save(path)


def clef(path):
    cv = Canvas(48, 76)
    draw_clef(cv, 8, 4, 26.5, (0, 0, 0))
    cv.save(path)


# A bass clef in a box 1 wide and 1.2 high: the curl from its head at the
# F line (y = 0.5) round and down, and the two dots on either side of that line.
BASS = [(0.24, 0.50), (0.20, 0.34), (0.34, 0.18), (0.56, 0.16), (0.74, 0.32), (0.76, 0.58),
        (0.62, 0.84), (0.40, 1.02), (0.14, 1.16)]


def draw_bass_clef(cv, x, y, scale, colour):
    pts = [(x + px * scale, y + py * scale) for px, py in catmull_rom(BASS)]

    def width(t):  # thin at the head, full round the curl, thin at the tail
        return scale * (0.025 + 0.06 * math.sin(math.pi * min(1.0, t * 1.15)) ** 1.5)

    cv.stroke(pts, width, colour)
    cv.disc(x + 0.22 * scale, y + 0.47 * scale, 0.12 * scale, colour)
    for dy in (0.33, 0.67):
        cv.disc(x + 0.93 * scale, y + dy * scale, 0.065 * scale, colour)


# A C clef in a box 1 wide and 1.6 high, centred on its C line (y = 0.8):
# a thick and a thin bar, and two curved halves that meet at the C line.
C_HALF = [(0.42, 0.80), (0.52, 0.62), (0.58, 0.54), (0.66, 0.60), (0.84, 0.56), (0.94, 0.36),
          (0.88, 0.12), (0.70, 0.03), (0.54, 0.08)]


def draw_c_clef(cv, x, y, scale, colour):
    cv.rect(x + 0.02 * scale, y, x + 0.20 * scale, y + 1.6 * scale, colour)
    cv.rect(x + 0.28 * scale, y, x + 0.35 * scale, y + 1.6 * scale, colour)

    def width(t):  # thin at the centre point, fuller round the bulge
        return scale * (0.025 + 0.04 * math.sin(math.pi * t) ** 2)

    for sign in (1, -1):  # the upper half, then its mirror below the C line
        pts = [(x + px * scale, y + (0.8 + sign * (py - 0.8)) * scale) for px, py in catmull_rom(C_HALF)]
        cv.stroke(pts, width, colour)
        cv.disc(x + 0.58 * scale, y + (0.8 + sign * (0.16 - 0.8)) * scale, 0.09 * scale, colour)


def bass_clef(path):
    cv = Canvas(48, 76)
    draw_bass_clef(cv, 3, 14, 40, (0, 0, 0))
    cv.save(path)


def c_clef(path):
    cv = Canvas(48, 76)
    draw_c_clef(cv, 5, 8, 37.5, (0, 0, 0))
    cv.save(path)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    splash(os.path.join(folder, "Plumavo1.bmp"))
    clef(os.path.join(folder, "clefsol.bmp"))
    bass_clef(os.path.join(folder, "cleffa.bmp"))
    c_clef(os.path.join(folder, "clefut.bmp"))
    print("make_splash: wrote Plumavo1.bmp, clefsol.bmp, cleffa.bmp and clefut.bmp in", os.path.normpath(folder))


if __name__ == "__main__":
    main()
