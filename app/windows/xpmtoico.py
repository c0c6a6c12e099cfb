#!/usr/bin/python3
"""Writes the application icon, kept as XPM text in the sources, as the Windows icon the
executable carries: one 32x32 image in 16 colours (4 bits per pixel) with its transparency
mask. It refuses anything else, so the executable's icon is the one the XPM shows."""

import re
import struct
import sys


def read_xpm(path):
    with open(path, encoding="ascii") as source:
        strings = re.findall(r'"((?:[^"\\]|\\.)*)"', source.read())
    width, height, count, per_pixel = (int(field) for field in strings[0].split()[:4])
    colours = {}
    for line in strings[1:1 + count]:
        key, rest = line[:per_pixel], line[per_pixel:].split()
        value = rest[rest.index("c") + 1]
        colours[key] = None if value.lower() == "none" else value
    rows = strings[1 + count:1 + count + height]
    pixels = [[row[x * per_pixel:(x + 1) * per_pixel] for x in range(width)] for row in rows]
    return width, height, colours, pixels


def rgb(value):
    if not re.fullmatch(r"#[0-9A-Fa-f]{6}", value):
        sys.exit(f"xpmtoico: colour {value} is no #RRGGBB")
    return int(value[1:3], 16), int(value[3:5], 16), int(value[5:7], 16)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: xpmtoico.py ICON.xpm ICON.ico")
    width, height, colours, pixels = read_xpm(sys.argv[1])
    opaque = [key for key, value in colours.items() if value is not None]
    if (width, height) != (32, 32) or len(opaque) > 16:
        sys.exit(f"xpmtoico: {sys.argv[1]} is {width}x{height} with {len(opaque)} colours; "
                 "the icon is 32x32 with 16")
    palette = [rgb(colours[key]) for key in opaque]
    palette += [(0, 0, 0)] * (16 - len(palette))
    index = {key: position for position, key in enumerate(opaque)}

    # Rows bottom-up; transparent pixels are colour 0 under a set mask bit.
    colour_rows = b""
    mask_rows = b""
    for row in reversed(pixels):
        nibbles = [index.get(key, 0) for key in row]
        colour_rows += bytes((nibbles[x] << 4) | nibbles[x + 1] for x in range(0, width, 2))
        bits = 0
        for key in row:
            bits = (bits << 1) | (1 if colours[key] is None else 0)
        mask_rows += bits.to_bytes(4, "big")

    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 4, 0,
                         len(colour_rows) + len(mask_rows), 0, 0, 16, 0)
    colour_table = b"".join(struct.pack("BBBB", blue, green, red, 0)
                            for red, green, blue in palette)
    image = header + colour_table + colour_rows + mask_rows
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width, height, 16, 0, 1, 4, len(image), 6 + 16)
    with open(sys.argv[2], "wb") as target:
        target.write(directory + entry + image)


if __name__ == "__main__":
    main()
