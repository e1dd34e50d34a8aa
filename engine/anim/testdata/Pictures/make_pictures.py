#!/usr/bin/env python3
"""Writes the two 2 x 2 test pictures the animation tests swap: a.png red, b.png blue."""
import pathlib
import struct
import zlib


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def solid_png(rgba, size=2):
    row = b"\x00" + bytes(rgba) * size
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(row * size))
            + chunk(b"IEND", b""))


here = pathlib.Path(__file__).parent
(here / "a.png").write_bytes(solid_png((255, 0, 0, 255)))
(here / "b.png").write_bytes(solid_png((0, 0, 255, 255)))
