#!/usr/bin/env python3
"""Draws the home screen's pictures under assets/Sprites/Home/: the meadow background, the
book's crystal socket, the open book in white and in green, and white icons (gear, home, sound
on and off) that buttons tint. The crystals themselves are the levels' own, from
make_world_sprites.py. Pure Python and deterministic.
Run from anywhere: python3 tools/make_home_sprites.py"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art_style import (SPRITES, WHITE_F, in_polygon, in_rounded_rect, mix, render_paint,  # noqa: E402
                       rgbf as hexc, write_png)

OUT = os.path.join(SPRITES, "Home")
SS = 3  # samples per pixel along each axis


def save(name, w, h, paint, ss=SS):
    write_png(os.path.join(OUT, name + ".png"), w, h, render_paint(w, h, paint, ss))


# ---------------------------------------------------------------- the book's socket

def socket(s):
    """A round hollow in the book's page: a warm rim and a shaded well."""
    cx = cy = s / 2
    rim, well = s * 0.46, s * 0.38
    rim_c, well_top, well_bottom = hexc("#B8894A"), hexc("#5A4632"), hexc("#8C7355")

    def paint(x, y):
        d = math.hypot(x - cx, y - cy)
        if d > rim:
            return None
        if d > well:
            shine = 0.5 + 0.5 * math.cos(math.atan2(y - cy, x - cx) + math.pi * 0.75)
            return mix(rim_c, hexc("#E8C27E"), shine * 0.6)
        return mix(well_top, well_bottom, (y - (cy - well)) / (2 * well))
    return paint


# ---------------------------------------------------------------- the book

def book(w, h, cover, page, page_edge, line):
    """An open book seen from above: the cover behind, two pages bowed at the spine."""
    cx = w / 2

    def paint(x, y):
        if not in_rounded_rect(x, y, 4, 10, w - 4, h - 4, 18):
            return None
        # pages: inset from the cover, their top edge dipping toward the spine
        dip = 14 * (1 - abs(x - cx) / cx) ** 2
        top = 22 + dip
        bottom = h - 20 + dip * 0.4
        if 16 <= x <= w - 16 and top <= y <= bottom:
            spine = abs(x - cx)
            if spine < 3:
                return line
            shade = min(1.0, spine / (w * 0.12))
            c = mix(page_edge, page, shade)
            # a few lines of "text" on each page
            margin = 44
            if margin < spine < cx - 34 and int((y - top - 40) // 26) >= 0 and \
                    (y - top - 40) % 26 < 3 and y < bottom - 30:
                c = mix(c, line, 0.35)
            return c
        return cover
    return paint


# ---------------------------------------------------------------- the background

def background(w, h):
    sky_top, sky_low = hexc("#6FB7F0"), hexc("#CFEAFB")
    far, near, grass_low = hexc("#8CCB7A"), hexc("#5FAE58"), hexc("#3F8E45")
    sun = hexc("#FFE9A3")

    def hill(x, base, amp, period, phase):
        return base - amp * math.sin(x / period + phase) - amp * 0.4 * math.sin(x / (period * 0.47) + phase * 2)

    def paint(x, y):
        fx = x / w
        c = mix(sky_top, sky_low, y / (h * 0.7))
        d = math.hypot(x - w * 0.82, y - h * 0.18)
        if d < h * 0.09:
            c = sun
        elif d < h * 0.16:
            c = mix(sun, c, (d - h * 0.09) / (h * 0.07))
        # soft clouds
        for cx, cy, r in ((0.18, 0.16, 0.05), (0.23, 0.14, 0.06), (0.28, 0.17, 0.045),
                          (0.55, 0.26, 0.035), (0.59, 0.24, 0.045)):
            if math.hypot((x - w * cx) / 1.6, y - h * cy) < h * r:
                c = mix(c, (1, 1, 1, 1), 0.9)
        if y > hill(x, h * 0.58, h * 0.05, w * 0.09, 0.6):
            c = far
        if y > hill(x, h * 0.70, h * 0.06, w * 0.13, 2.1):
            c = mix(near, grass_low, (y - h * 0.65) / (h * 0.35))
            # flowers dotted over the meadow, at fixed places
            gx, gy = int(x // 23), int(y // 19)
            seed = (gx * 73856093) ^ (gy * 19349663)
            if seed % 11 == 0:
                fxp, fyp = (seed >> 4) % 23, (seed >> 9) % 19
                if math.hypot(x - gx * 23 - fxp, y - gy * 19 - fyp) < 2.2:
                    c = hexc("#FFF3F7") if seed % 2 else hexc("#FFD24A")
        return c
    return paint


# ---------------------------------------------------------------- white icons

WHITE = WHITE_F


def gear(s):
    cx = cy = s / 2

    def paint(x, y):
        d = math.hypot(x - cx, y - cy)
        a = math.atan2(y - cy, x - cx)
        teeth = 0.5 + 0.5 * math.cos(a * 8)
        outer = s * 0.34 + (s * 0.10 if teeth > 0.5 else 0)
        if d <= outer and d >= s * 0.14:
            return WHITE
        return None
    return paint


def home(s):
    roof = [(s * 0.50, s * 0.12), (s * 0.92, s * 0.50), (s * 0.08, s * 0.50)]

    def paint(x, y):
        if in_polygon(x, y, roof):
            return WHITE
        if s * 0.20 <= x <= s * 0.80 and s * 0.46 <= y <= s * 0.88:
            # the door stays open (transparent)
            if s * 0.42 <= x <= s * 0.58 and y >= s * 0.62:
                return None
            return WHITE
        return None
    return paint


def speaker(s, on):
    body = [(s * 0.12, s * 0.38), (s * 0.28, s * 0.38), (s * 0.50, s * 0.18), (s * 0.50, s * 0.82),
            (s * 0.28, s * 0.62), (s * 0.12, s * 0.62)]
    cx, cy = s * 0.50, s * 0.50

    def paint(x, y):
        if in_polygon(x, y, body):
            return WHITE
        if on:
            d = math.hypot(x - cx, y - cy)
            a = abs(math.atan2(y - cy, x - cx))
            if x > cx and a < 0.85 and (abs(d - s * 0.20) < s * 0.04 or abs(d - s * 0.34) < s * 0.04):
                return WHITE
        else:
            u, v = x - s * 0.75, y - s * 0.50
            if abs(u) < s * 0.17 and abs(v) < s * 0.17 and (abs(u - v) < s * 0.05 or abs(u + v) < s * 0.05):
                return WHITE
        return None
    return paint


def main():
    os.makedirs(OUT, exist_ok=True)
    save("background", 1280, 720, background(1280, 720), ss=1)
    save("crystal_socket", 128, 128, socket(128))
    save("book_white", 480, 300, book(480, 300, hexc("#C9B79C"), hexc("#FFFDF6"),
                                      hexc("#E3DCCB"), hexc("#8A7E6A")), ss=2)
    save("book_green", 480, 300, book(480, 300, hexc("#2F7D46"), hexc("#F1FFF2"),
                                      hexc("#CBE8CF"), hexc("#2D5E3A")), ss=2)
    save("gear", 96, 96, gear(96))
    save("home", 96, 96, home(96))
    save("sound_on", 96, 96, speaker(96, True))
    save("sound_off", 96, 96, speaker(96, False))


if __name__ == "__main__":
    main()
