#!/usr/bin/env python3
"""Draws the interface pictures under assets/Sprites/UI/: white shapes with soft edges, so that
images tint them to any colour, and a settings file with the nine-slice borders beside each
picture that stretches. Run from anywhere: python3 tools/make_ui_sprites.py"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art_style import (OUTLINE_WIDTH, PANEL_RADIUS, RADIUS, SPRITES, in_rounded_rect,  # noqa: E402
                       render_grey, segment_distance, write_png)

OUT = os.path.join(SPRITES, "UI")
SS = 4  # samples per pixel along each axis


def render(width, height, shade):
    return render_grey(width, height, shade, SS)


def rounded_rect(w, h, r, inset=0.0):
    return lambda x, y: in_rounded_rect(x, y, inset, inset, w - inset, h - inset, r)


def strokes(*segments, width=5.6):
    """White strokes of `width` pixels along the given segments (ax, ay, bx, by)."""
    def shade(x, y):
        d = min(segment_distance(x, y, *s) for s in segments)
        return 1.0, 1.0 if d <= width / 2 else 0.0
    return shade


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
    panel = rounded_rect(64, 64, PANEL_RADIUS)
    save("panel", 64, 64, lambda x, y: (1.0, 1.0 if panel(x, y) else 0.0), [20, 20, 20, 20])
    button = rounded_rect(64, 64, RADIUS)
    save("button", 64, 64,
         lambda x, y: (1.0 - 0.10 * (y / 64) ** 2, 1.0 if button(x, y) else 0.0), [20, 20, 20, 20])

    # An outlined frame (scroll views, empty slots): a ring inside the rounded edge.
    outer = rounded_rect(64, 64, RADIUS)
    inner = rounded_rect(64, 64, RADIUS - OUTLINE_WIDTH, OUTLINE_WIDTH)
    save("frame", 64, 64, lambda x, y: (1.0, 1.0 if outer(x, y) and not inner(x, y) else 0.0),
         [20, 20, 20, 20])

    # The toggle's box and its tick.
    box = rounded_rect(48, 48, 10)
    save("box", 48, 48, lambda x, y: (1.0, 1.0 if box(x, y) else 0.0), [14, 14, 14, 14])
    save("tick", 48, 48, strokes((12, 25, 20, 33), (20, 33, 36, 15)))

    # A cross, for a wrong answer: two strokes corner to corner, as wide as the tick's.
    save("cross", 48, 48, strokes((14, 14, 34, 34), (34, 14, 14, 34)))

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
