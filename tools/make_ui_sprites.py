#!/usr/bin/env python3
"""Draws the interface pictures under assets/Sprites/UI/: white shapes with soft edges, so that
images tint them to any colour, and a settings file with the nine-slice borders beside each
picture that stretches. Run from anywhere: python3 tools/make_ui_sprites.py"""
import json
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Sprites", "UI")
SS = 4  # samples per pixel along each axis


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, 0..255."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def render(width, height, shade):
    """shade(x, y) -> (grey 0..1, coverage 0..1) at a point in pixel units; supersampled."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            grey = cover = 0.0
            for sy in range(SS):
                for sx in range(SS):
                    g, c = shade(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS)
                    grey += g * c
                    cover += c
            n = SS * SS
            a = cover / n
            v = grey / cover if cover > 0 else 1.0
            byte = int(round(max(0.0, min(1.0, v)) * 255))
            row.append((byte, byte, byte, int(round(a * 255))))
        rows.append(row)
    return rows


def rounded_rect(w, h, r, inset=0.0):
    def inside(x, y):
        qx = abs(x - w / 2) - (w / 2 - r - inset)
        qy = abs(y - h / 2) - (h / 2 - r - inset)
        d = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
        return d <= 0
    return inside


def save(name, w, h, shade, border=None):
    write_png(os.path.join(OUT, name + ".png"), w, h, render(w, h, shade))
    settings = os.path.join(OUT, name + ".picture.json")
    if border:
        with open(settings, "w") as f:
            json.dump({"border": border}, f)
            f.write("\n")
    elif os.path.exists(settings):
        os.remove(settings)


def main():
    os.makedirs(OUT, exist_ok=True)

    # Panels and buttons: rounded rectangles, the button a little lighter at the top.
    panel = rounded_rect(64, 64, 16)
    save("panel", 64, 64, lambda x, y: (1.0, 1.0 if panel(x, y) else 0.0), [20, 20, 20, 20])
    button = rounded_rect(64, 64, 14)
    save("button", 64, 64,
         lambda x, y: (1.0 - 0.10 * (y / 64) ** 2, 1.0 if button(x, y) else 0.0), [20, 20, 20, 20])

    # An outlined frame (scroll views, empty slots): a 3-pixel ring inside the rounded edge.
    outer, inner = rounded_rect(64, 64, 14), rounded_rect(64, 64, 11, 3)
    save("frame", 64, 64, lambda x, y: (1.0, 1.0 if outer(x, y) and not inner(x, y) else 0.0),
         [20, 20, 20, 20])

    # The toggle's box and its tick.
    box = rounded_rect(48, 48, 10)
    save("box", 48, 48, lambda x, y: (1.0, 1.0 if box(x, y) else 0.0), [14, 14, 14, 14])

    def tick(x, y):
        # Two strokes: (12, 25) -> (20, 33) -> (36, 15), 5 pixels wide.
        def seg(ax, ay, bx, by):
            vx, vy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
            return math.hypot(x - (ax + t * vx), y - (ay + t * vy))
        d = min(seg(12, 25, 20, 33), seg(20, 33, 36, 15))
        return 1.0, 1.0 if d <= 2.8 else 0.0
    save("tick", 48, 48, tick)

    # A cross, for a wrong answer: two strokes corner to corner, as wide as the tick's.
    def cross(x, y):
        def seg(ax, ay, bx, by):
            vx, vy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
            return math.hypot(x - (ax + t * vx), y - (ay + t * vy))
        d = min(seg(14, 14, 34, 34), seg(34, 14, 14, 34))
        return 1.0, 1.0 if d <= 2.8 else 0.0
    save("cross", 48, 48, cross)

    # Slider track and fill: a pill that stretches in its middle; the handle: a disc.
    pill = rounded_rect(32, 16, 8)
    save("pill", 32, 16, lambda x, y: (1.0, 1.0 if pill(x, y) else 0.0), [8, 0, 8, 0])

    def knob(x, y):
        d = math.hypot(x - 24, y - 24)
        return (1.0 - 0.12 * max(0.0, (y - 24) / 20), 1.0 if d <= 20 else 0.0)
    save("knob", 48, 48, knob)

    # The drop-down's arrow, pointing down.
    def arrow(x, y):
        return 1.0, 1.0 if 10 <= y <= 22 and abs(x - 16) <= (22 - y) * 0.9 else 0.0
    save("arrow", 32, 32, arrow)


if __name__ == "__main__":
    main()
