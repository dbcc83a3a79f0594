#!/usr/bin/env python3
"""Writes the application icon: resources/icons/tessaly.svg and the PNG sizes
resources/icons/hicolor/<n>x<n>/apps/tessaly.png, from one description.

The mark is a white label with bars on a blue rounded square. Run it again
after changing the shapes below; it needs nothing beyond the standard library.
"""
import os
import struct
import zlib

UNITS = 512
# (x, y, width, height, corner radius, RGB colour), painted in order.
BACKGROUND = (16, 16, 480, 480, 96, (0x1F, 0x5F, 0xA8))
LABEL = (88, 104, 336, 304, 28, (0xFF, 0xFF, 0xFF))
BAR_TOP, BAR_HEIGHT, BAR_COLOUR = 144, 224, (0x1A, 0x1A, 0x1A)
# Bar left edges and widths, in units; guard bars run longer.
BARS = [(136, 16, True), (168, 16, True), (200, 32, False), (248, 16, False), (280, 40, False),
        (336, 16, False), (360, 16, True)]
GUARD_EXTRA = 24
SIZES = [16, 24, 32, 48, 64, 128, 256, 512]


def shapes():
    yield BACKGROUND
    yield LABEL
    for x, w, guard in BARS:
        yield (x, BAR_TOP, w, BAR_HEIGHT + (GUARD_EXTRA if guard else 0), 0, BAR_COLOUR)


def inside(px, py, shape):
    x, y, w, h, r, _ = shape
    if px < x or py < y or px > x + w or py > y + h:
        return False
    cx = min(max(px, x + r), x + w - r)
    cy = min(max(py, y + r), y + h - r)
    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r


def render(size, samples=4):
    scale = UNITS / size
    rows = []
    shape_list = list(shapes())
    for j in range(size):
        row = bytearray([0])  # PNG filter: none
        for i in range(size):
            r = g = b = a = 0.0
            for sj in range(samples):
                for si in range(samples):
                    px = (i + (si + 0.5) / samples) * scale
                    py = (j + (sj + 0.5) / samples) * scale
                    colour = None
                    for shape in shape_list:
                        if inside(px, py, shape):
                            colour = shape[5]
                    if colour:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        a += 255
            n = samples * samples
            alpha = a / n
            if alpha > 0:
                # Straight (not premultiplied) colour of the covered samples.
                k = 255 / a
                row += bytes((round(r * k), round(g * k), round(b * k), round(alpha)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
            + chunk(b"IEND", b""))


def svg():
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
             % (UNITS, UNITS, UNITS, UNITS)]
    for x, y, w, h, r, colour in shapes():
        parts.append('  <rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="#%02x%02x%02x"/>'
                     % ((x, y, w, h, r) + colour))
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "icons")
    with open(os.path.join(root, "tessaly.svg"), "w") as f:
        f.write(svg())
    for size in SIZES:
        folder = os.path.join(root, "hicolor", "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "tessaly.png"), "wb") as f:
            f.write(png(size, render(size)))


if __name__ == "__main__":
    main()
