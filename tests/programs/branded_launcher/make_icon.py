"""Writes a small icon unlike the launcher's own: 16 and 24 pixel images, 32 bits per pixel, an
orange square with a dark frame. Usage: make_icon.py OUT.ico"""
import struct
import sys


def image(size):
    pixels = bytearray()
    for y in range(size):  # bottom-up rows of BGRA
        for x in range(size):
            frame = x in (0, size - 1) or y in (0, size - 1)
            pixels += bytes((40, 40, 40, 255)) if frame else bytes((0, 140, 255, 255))
    mask_row = ((size + 31) // 32) * 4
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels), 0, 0, 0, 0)
    return header + bytes(pixels) + bytes(mask_row * size)


def main():
    images = [(size, image(size)) for size in (16, 24)]
    offset = 6 + 16 * len(images)
    out = struct.pack("<HHH", 0, 1, len(images))
    for size, data in images:
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    with open(sys.argv[1], "wb") as f:
        f.write(out)


main()
