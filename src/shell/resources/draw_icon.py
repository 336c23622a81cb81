#!/usr/bin/env python3
"""Draws the program's icon: a camera lens on a blue tile, 32x32 and 16x16 in
the 16 standard colours. Writes netlaro.ico beside this script."""
import pathlib
import struct

# The 16-colour palette of the system (index: B, G, R).
PALETTE = [
    (0, 0, 0), (0, 0, 128), (0, 128, 0), (0, 128, 128), (128, 0, 0), (128, 0, 128),
    (128, 128, 0), (192, 192, 192), (128, 128, 128), (0, 0, 255), (0, 255, 0),
    (0, 255, 255), (255, 0, 0), (255, 0, 255), (255, 255, 0), (255, 255, 255),
]
NAVY, GREY, RED, CYAN, WHITE, BLACK = 4, 8, 9, 14, 15, 0  # palette indexes (BGR order)


def draw(size):
    """Rows top to bottom of (colour index, opaque) pixels."""
    s = size / 32.0
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            cx, cy = (x + 0.5) / s, (y + 0.5) / s  # in 32-pixel units
            inside_tile = 2 <= cx <= 30 and 6 <= cy <= 28
            corner = min(abs(cx - 2), abs(cx - 30)) < 2 and min(abs(cy - 6), abs(cy - 28)) < 2
            r2 = (cx - 16) ** 2 + (cy - 17) ** 2
            colour, opaque = BLACK, False
            if inside_tile and not corner:
                colour, opaque = NAVY, True
            if 21 <= cx <= 27 and 2 <= cy <= 6:
                colour, opaque = GREY, True  # the flash
            if r2 <= 81:
                colour = WHITE
            if r2 <= 42:
                colour = CYAN
            if r2 <= 12:
                colour = BLACK
            if inside_tile and 5 <= cx <= 8 and 9 <= cy <= 11:
                colour = RED  # the status light
            row.append((colour, opaque))
        rows.append(row)
    return rows


def image(size):
    rows = draw(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (b, g, r) in PALETTE)
    xor = b""
    mask = b""
    for row in reversed(rows):  # bottom-up
        line = bytearray()
        for i in range(0, size, 2):
            line.append((row[i][0] << 4) | row[i + 1][0])
        xor += bytes(line) + b"\0" * ((-len(line)) % 4)
        bits = bytearray((size + 7) // 8)
        for i, (_, opaque) in enumerate(row):
            if not opaque:
                bits[i // 8] |= 0x80 >> (i % 8)
        mask += bytes(bits) + b"\0" * ((-len(bits)) % 4)
    return header + palette + xor + mask


def main():
    images = [(32, image(32)), (16, image(16))]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, data in images)
    (pathlib.Path(__file__).parent / "netlaro.ico").write_bytes(out)


if __name__ == "__main__":
    main()
