#!/usr/bin/env python3
"""Exits 0 when the stop-name strip in an xwd picture of the panel window shows no dots."""
import struct
import sys

# The strip's window lies at (32, 43), 37 x 196; inside its border every pixel is the background.
INSIDE = (36, 48, 64, 234)


def main():
    data = open(sys.argv[1], "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    bits_per_pixel, bytes_per_line, ncolors = fields[11], fields[12], fields[19]
    if bits_per_pixel != 32:
        sys.exit("strip_is_empty: a 32-bit picture is expected, not %d" % bits_per_pixel)
    pixels = header_size + 12 * ncolors
    left, top, right, bottom = INSIDE
    if right > width or bottom > height:
        sys.exit("strip_is_empty: the picture is %d x %d" % (width, height))
    colours = set()
    for y in range(top, bottom):
        row = pixels + y * bytes_per_line
        for x in range(left, right):
            colours.add(data[row + 4 * x:row + 4 * x + 3])
    if len(colours) != 1:
        sys.exit("strip_is_empty: %d colours on the strip" % len(colours))


if __name__ == "__main__":
    main()
