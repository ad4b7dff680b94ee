#!/usr/bin/env python3
"""Draws the launcher's application icon and writes it as an icon file of PNG entries (Windows Vista
and later load them), one for each size given:
    draw_icon.py OUTPUT.ico SIZE...
The picture, on a 256-unit square: a blue rounded square (8 to 248, corner radius 40) holding a white
triangle pointing right. Each pixel is the average of 4 x 4 samples, so the edges are smooth at every
size; nothing but Python's own modules is needed."""
import struct
import sys
import zlib

BLUE = (0x1F, 0x6F, 0xB2)
WHITE = (0xFF, 0xFF, 0xFF)
SAMPLES = 4


def in_rounded_square(x, y):
    low, high, radius = 8.0, 248.0, 40.0
    if x < low or x > high or y < low or y > high:
        return False
    cx = min(max(x, low + radius), high - radius)
    cy = min(max(y, low + radius), high - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def in_triangle(x, y):
    # (88, 64), (88, 192), (200, 128): right of the left edge, below the upper edge, above the lower.
    return x >= 88 and (y - 64) * 112 >= (x - 88) * 64 and (192 - y) * 112 >= (x - 88) * 64


def picture(size):
    rows = bytearray()
    step = 256.0 / size / SAMPLES
    for py in range(size):
        rows.append(0)  # no PNG filter for the row
        for px in range(size):
            square = triangle = 0
            for sy in range(SAMPLES):
                y = (py * SAMPLES + sy + 0.5) * step
                for sx in range(SAMPLES):
                    x = (px * SAMPLES + sx + 0.5) * step
                    if in_rounded_square(x, y):
                        square += 1
                        triangle += in_triangle(x, y)
            if square == 0:
                rows += b"\0\0\0\0"
                continue
            rgb = [round((b * (square - triangle) + w * triangle) / square) for b, w in zip(BLUE, WHITE)]
            rows += bytes(rgb + [round(255 * square / SAMPLES ** 2)])
    return png(size, bytes(rows))


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
            chunk(b"IEND", b""))


def icon(pictures):
    header = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(header) + 16 * len(pictures)
    entries = b""
    for size, data in pictures:
        # 256 is written as 0 in the one-byte fields.
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return header + entries + b"".join(data for _, data in pictures)


def main():
    output, sizes = sys.argv[1], [int(size) for size in sys.argv[2:]]
    with open(output, "wb") as f:
        f.write(icon([(size, picture(size)) for size in sizes]))


if __name__ == "__main__":
    main()
