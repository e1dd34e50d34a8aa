#!/usr/bin/env python3
"""Draws the level world's pictures under assets/Sprites/World/ (characters, speech bubbles,
ground, backgrounds, the bee and its hive, the bridge, apples, basket, portal, windmill), each
with a .picture.json beside it for its pixels per unit and pivot, and the crystals: one picture
per crystal id (crystal_<id>) and the grey crystal_grey, which the level, its HUD, the home
screen's buttons and its book all show. Bubble texts are set in DejaVu Sans.
Needs python3-pil, which it installs when missing. Run from anywhere:
python3 tools/make_world_sprites.py"""
import json
import math
import os

from art_style import (CRYSTAL_GREY, CRYSTALS, OUTLINE_WIDTH, SPRITES, check_size, colour, font, pil,
                       rgb, save_image, wrap)

Image, ImageDraw, _ = pil()

WORLD = os.path.join(SPRITES, "World")
SS = 4  # drawn this many times larger, then scaled down for smooth edges
PPU = 64  # pixels per world unit of the level's pictures


SCREEN_PPU = 72  # the level camera's pixels per unit on a 720-line screen


class Canvas:
    """A picture drawn in its own design units (y down), supersampled. World pictures are
    designed at 64 units to a world unit (32 for backgrounds) and stored at the screen's 72,
    so that the level draws them texel for screen pixel."""

    def __init__(self, w, h, design_ppu=PPU, k=None):
        self.k = SCREEN_PPU / design_ppu if k is None else k
        self.w, self.h = int(round(w * self.k)), int(round(h * self.k))
        self.img = Image.new("RGBA", (self.w * SS, self.h * SS), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)

    def _p(self, v):
        return v * self.k * SS

    def _box(self, x0, y0, x1, y1):
        return [self._p(x0), self._p(y0), self._p(x1) - 1, self._p(y1) - 1]

    def _width(self, width):
        return max(1, int(round(self._p(width)))) if width else 0

    def ellipse(self, cx, cy, rx, ry, fill, outline=None, width=0):
        self.d.ellipse(self._box(cx - rx, cy - ry, cx + rx, cy + ry), fill=fill,
                       outline=outline, width=self._width(width))

    def rect(self, x0, y0, x1, y1, fill, radius=0, outline=None, width=0):
        self.d.rounded_rectangle(self._box(x0, y0, x1, y1), radius=self._p(radius), fill=fill,
                                 outline=outline, width=self._width(width))

    def poly(self, points, fill, outline=None, width=0):
        pts = [(self._p(x), self._p(y)) for x, y in points]
        self.d.polygon(pts, fill=fill)
        if outline:
            self.d.line(pts + [pts[0]], fill=outline, width=self._width(width), joint="curve")

    def line(self, points, fill, width):
        self.d.line([(self._p(x), self._p(y)) for x, y in points], fill=fill,
                    width=self._width(width), joint="curve")

    def text(self, x, y, s, size, fill, bold=False, anchor="la"):
        self.d.text((self._p(x), self._p(y)), s, font=font(int(self._p(size)), bold), fill=fill,
                    anchor=anchor)

    def save(self, folder, name, ppu=PPU, pivot=(0.5, 0.5)):
        """`ppu`: design units to a world unit; stored scaled with the picture."""
        check_size(os.path.join(folder, name + ".png"), self.w, self.h)
        os.makedirs(folder, exist_ok=True)
        save_image(self.img.resize((self.w, self.h), Image.LANCZOS), os.path.join(folder, name + ".png"))
        stored = ppu * self.k
        stored = int(stored) if float(stored).is_integer() else round(stored, 4)
        with open(os.path.join(folder, name + ".picture.json"), "w", encoding="utf-8") as f:
            json.dump({"pixelsPerUnit": stored, "pivot": list(pivot)}, f)
            f.write("\n")


OUTLINE = colour("outline")

# ------------------------------------------------------------------ the player


def player(frame, walking):
    """A pupil with a backpack, 64 x 96 (1 x 1.5 units), facing right; pivot at the centre."""
    c = Canvas(64, 96)
    bob = (1.5 if frame % 2 else 0) if walking else (1 if frame else 0)
    swing = [10, 0, -10, 0][frame % 4] if walking else 0
    # legs
    for side, phase in ((-1, 1), (1, -1)):
        dx = phase * swing * 0.6
        c.line([(32 + side * 6, 66), (32 + side * 6 + dx, 90)], rgb("#2F4F8F"), 8)
        c.ellipse(32 + side * 6 + dx + 3, 91, 7, 4, rgb("#5A3A22"))
    # backpack, body, arm
    c.rect(12, 36 - bob, 26, 62 - bob, rgb("#E0872E"), radius=4, outline=OUTLINE, width=1.5)
    c.rect(20, 34 - bob, 46, 70 - bob, rgb("#D9433B"), radius=8, outline=OUTLINE, width=1.5)
    c.line([(36, 42 - bob), (38 + swing * 0.8, 62 - bob)], rgb("#F2C9A0"), 6)
    # head
    c.ellipse(33, 20 - bob, 15, 15, rgb("#F2C9A0"), outline=OUTLINE, width=1.5)
    c.poly([(17, 16 - bob), (22, 4 - bob), (40, 3 - bob), (49, 12 - bob), (47, 18 - bob),
            (30, 12 - bob), (20, 22 - bob)], rgb("#6B3E1E"))
    c.ellipse(40, 20 - bob, 2.2, 2.6, OUTLINE)
    c.line([(36, 28 - bob), (43, 27 - bob)], rgb("#9C4A3A"), 1.6)
    return c


# ------------------------------------------------------------------ characters


def olena():
    c = Canvas(64, 100)
    c.poly([(14, 92), (50, 92), (44, 44), (20, 44)], rgb("#7A4FB5"), OUTLINE, 1.5)
    c.ellipse(32, 28, 15, 16, rgb("#F5D2B0"), outline=OUTLINE, width=1.5)
    c.poly([(16, 30), (18, 12), (32, 8), (46, 12), (48, 30), (44, 18), (22, 18)], rgb("#E8B64A"))
    c.line([(46, 22), (54, 56)], rgb("#E8B64A"), 6)  # plait
    c.ellipse(54, 58, 3, 3, rgb("#D94A6A"))
    for x in (26, 38):
        c.ellipse(x, 29, 2.2, 2.6, OUTLINE)
    c.line([(28, 37), (32, 39), (36, 37)], rgb("#B0504A"), 1.6)
    return c


def olena_blink():
    c = Canvas(64, 100)
    for x in (26, 38):
        c.ellipse(x, 29, 3.2, 3.2, rgb("#F5D2B0"))
        c.line([(x - 3, 29), (x + 3, 29)], OUTLINE, 1.4)
    return c


def ostap():
    c = Canvas(64, 104)
    c.rect(16, 46, 48, 98, rgb("#5B7F4A"), radius=8, outline=OUTLINE, width=1.5)
    c.line([(52, 40), (56, 102)], rgb("#8A5A2B"), 4)  # staff
    c.ellipse(32, 30, 15, 16, rgb("#EFC8A8"), outline=OUTLINE, width=1.5)
    c.poly([(19, 34), (45, 34), (40, 62), (32, 66), (24, 62)], rgb("#E9E9EE"), OUTLINE, 1)
    c.poly([(16, 22), (20, 10), (44, 10), (48, 22)], rgb("#6A4A2A"))  # hat
    c.rect(12, 20, 52, 24, rgb("#6A4A2A"), radius=2)
    for x in (26, 38):
        c.ellipse(x, 30, 2, 2.4, OUTLINE)
        c.line([(x - 4, 25), (x + 3, 25)], rgb("#DDDDDD"), 2)
    return c


def ostap_blink():
    c = Canvas(64, 104)
    for x in (26, 38):
        c.ellipse(x, 30, 3, 3, rgb("#EFC8A8"))
        c.line([(x - 3, 30), (x + 3, 30)], OUTLINE, 1.4)
    return c


def hedgehog():
    c = Canvas(64, 44)
    spikes = [(6 + i * 6, 10 + abs(i - 4) * 2) for i in range(9)]
    pts = [(4, 38)]
    for i, (x, y) in enumerate(spikes):
        pts += [(x, y + 8), (x + 3, y)]
    pts += [(52, 30), (46, 38)]
    c.poly(pts, rgb("#6B4A2E"), OUTLINE, 1.2)
    c.ellipse(46, 32, 14, 9, rgb("#D9B08A"), outline=OUTLINE, width=1.2)
    c.ellipse(60, 32, 3, 3, OUTLINE)
    c.ellipse(50, 29, 2, 2.2, OUTLINE)
    for x in (18, 34):
        c.ellipse(x, 41, 4, 3, rgb("#4A3020"))
    return c


def hedgehog_blink():
    c = Canvas(64, 44)
    c.ellipse(50, 29, 3, 3, rgb("#D9B08A"))
    c.line([(47, 29), (53, 29)], OUTLINE, 1.2)
    return c


def cat():
    c = Canvas(84, 48)
    c.ellipse(40, 32, 30, 14, rgb("#F0A04B"), outline=OUTLINE, width=1.5)
    c.line([(12, 38), (4, 30), (8, 20)], rgb("#F0A04B"), 6)  # tail
    c.ellipse(66, 30, 14, 12, rgb("#F0A04B"), outline=OUTLINE, width=1.5)
    c.poly([(56, 22), (58, 10), (64, 19)], rgb("#F0A04B"), OUTLINE, 1.2)
    c.poly([(70, 19), (76, 10), (78, 23)], rgb("#F0A04B"), OUTLINE, 1.2)
    for x in (28, 40, 52):
        c.line([(x, 22), (x + 4, 28)], rgb("#C9742A"), 2)
    c.ellipse(72, 34, 1.8, 1.5, rgb("#C0504A"))
    return c


def cat_blink():
    """The cat sleeps: its closed eyes and a small "z"."""
    c = Canvas(84, 48)
    for x in (62, 72):
        c.line([(x - 3, 29), (x, 31), (x + 3, 29)], OUTLINE, 1.4)
    c.text(78, 4, "z", 10, rgb("#3A4A7A"), bold=True)
    return c


# ------------------------------------------------------------------ speech bubbles

BUBBLE_W, BUBBLE_H, BUBBLE_PPU = 360, 170, 180  # 2 x 0.94 units; 5 x 2.4 at scale 2.5


def bubble(text):
    c = Canvas(BUBBLE_W, BUBBLE_H, k=1)  # at scale 2.5, one texel a screen pixel
    body_h = BUBBLE_H - 26
    c.rect(3, 3, BUBBLE_W - 3, body_h, rgb("#FFFFFF"), radius=26, outline=OUTLINE, width=OUTLINE_WIDTH)
    tail_x = BUBBLE_W * 0.7  # the bubble stands left of its speaker
    c.poly([(tail_x - 18, body_h - 3), (tail_x + 18, body_h - 3), (tail_x + 34, BUBBLE_H - 2)],
           rgb("#FFFFFF"))
    c.line([(tail_x - 18, body_h - 1.5), (tail_x + 34, BUBBLE_H - 2), (tail_x + 18, body_h - 1.5)],
           OUTLINE, OUTLINE_WIDTH)
    size = 27
    lines = wrap(text, font(size), BUBBLE_W - 44)
    while len(lines) > 3:
        size -= 2
        lines = wrap(text, font(size), BUBBLE_W - 44)
    step = size * 1.25
    top = body_h / 2 - step * len(lines) / 2 + step / 2
    for i, s in enumerate(lines):
        c.text(BUBBLE_W / 2, top + i * step, s, size, rgb("#1E2A3A"), anchor="mm")
    return c


BUBBLES = {
    "bubble_olena": "Привіт! Кристал — далеко праворуч.",
    "bubble_ostap_1": "Вітаю, мандрівнику!",
    "bubble_ostap_2": "Пройдися квітником\u00a0— і\u00a0бджілка покаже тобі\u00a0міст.",
    "bubble_ostap_3": "Пишемо з\u00a0апострофом: м'ята, п'ять, б'ю.",
    "bubble_cat": "Мур-р… Я сплю.",
}

# ------------------------------------------------------------------ ground and backgrounds


def ground():
    """4 x 3 units of grass over earth, in bands only, so that it stretches sideways."""
    c = Canvas(256, 192)
    c.rect(0, 10, 256, 192, rgb("#8A5A34"))
    for y, col in ((60, "#7A4E2C"), (120, "#6A4326"), (165, "#5C3A22")):
        c.rect(0, y, 256, 192, rgb(col))
    c.rect(0, 0, 256, 22, rgb("#5FB548"))
    c.rect(0, 18, 256, 26, rgb("#4A9A3A"))
    return c


def sky_hills(far):
    """A background strip 24 units wide that repeats: hills (far) or trees and bushes (near)."""
    w, h = 768, 320  # 32 design units to a world unit: 24 x 10 units
    c = Canvas(w, h, design_ppu=32)
    # Every shape is drawn again one width to each side, so the strip meets its copies
    # without a seam.
    if far:
        # The far layer carries the sky and is opaque, so it is copied, not blended, and the
        # layers in front of it (clouds, trees) are the only ones blended.
        top, bottom = rgb("#8CCFF2"), rgb("#D2EEF9")
        for y in range(h):
            t = y / (h - 1)
            col = tuple(int(round(top[i] + (bottom[i] - top[i]) * t)) for i in range(3)) + (255,)
            c.rect(0, y, w, y + 1.01, col)
        for cx, r, col in ((0, 260, "#A9D38C"), (260, 210, "#9CCB7E"), (520, 250, "#A9D38C")):
            for shift in (-w, 0, w):
                c.ellipse(cx + shift, h + 120, r * 1.3, r, rgb(col))
    else:
        step = w / 7
        for i in range(7):
            x = step / 2 + i * step
            c.rect(x - 7, h - 150, x + 7, h, rgb("#7A5234"))
            c.ellipse(x, h - 170, 52, 62, rgb("#4E9E45" if i % 2 else "#5AAE4E"))
        step = w / 11
        for i in range(11):
            for shift in (-w, 0, w):
                c.ellipse(i * step + shift, h - 10, 48, 30, rgb("#6CBF5A"))
    return c


def clouds():
    w, h = 768, 160  # 24 x 5 units at 32 per unit
    c = Canvas(w, h, design_ppu=32)
    for cx, cy, s in ((90, 70, 1.0), (330, 45, 0.8), (560, 85, 1.15), (720, 50, 0.6)):
        for dx, dy, r in ((-40, 10, 30), (0, 0, 42), (40, 8, 32), (15, 20, 30), (-15, 22, 28)):
            c.ellipse(cx + dx * s, cy + dy * s, r * s, r * s * 0.8, rgb("#FFFFFF", 235))
    return c


# ------------------------------------------------------------------ props


def apple():
    c = Canvas(40, 40)
    c.ellipse(20, 23, 16, 15, rgb("#D8342C"), outline=OUTLINE, width=1.5)
    c.ellipse(14, 18, 4, 5, rgb("#F07A6A"))
    c.line([(20, 9), (22, 2)], rgb("#6A4A2A"), 2.5)
    c.poly([(22, 6), (32, 2), (28, 9)], rgb("#4E9E45"))
    return c


def basket():
    c = Canvas(128, 64)
    c.poly([(4, 10), (124, 10), (110, 62), (18, 62)], rgb("#C08A4A"), OUTLINE, 2)
    for y in (22, 36, 50):
        c.line([(8, y), (120, y)], rgb("#8A5A2B"), 2)
    c.rect(0, 4, 128, 14, rgb("#A0703A"), radius=5, outline=OUTLINE, width=2)
    return c


def tree():
    c = Canvas(192, 448)  # 3 x 7 units
    c.rect(80, 200, 112, 448, rgb("#7A5234"), outline=OUTLINE, width=2)
    # The crown stays inside the picture, so nothing of it is cut off.
    # Darker and outlined, so it stands out from the trees behind.
    blobs = ((96, 125, 84), (48, 175, 44), (144, 175, 44), (96, 60, 52))
    for cx, cy, r in blobs:
        c.ellipse(cx, cy, r + 2, r * 0.9 + 2, OUTLINE)
    for cx, cy, r in blobs:
        c.ellipse(cx, cy, r, r * 0.9, rgb("#2F7D3A"))
    for cx, cy in ((60, 110), (130, 90), (100, 170), (150, 150), (45, 170)):
        c.ellipse(cx, cy, 6, 6, rgb("#E84A4A"))
    return c


def branch():
    c = Canvas(192, 24)
    c.poly([(0, 6), (192, 10), (192, 18), (0, 20)], rgb("#8A5A2B"), OUTLINE, 1.5)
    for x in (40, 100, 160):
        c.poly([(x, 8), (x + 14, 0), (x + 8, 10)], rgb("#5AAE4E"))
    return c


def flowerbed():
    c = Canvas(256, 48)  # 4 x 0.75 units
    c.rect(0, 28, 256, 48, rgb("#6A4326"), radius=6)
    cols = ["#E84A6A", "#F2C94C", "#9B59D0", "#FFFFFF", "#F08A3C"]
    for i in range(14):
        x = 10 + i * 17.5
        c.line([(x, 40), (x, 18)], rgb("#3E8A3A"), 2)
        col = rgb(cols[i % len(cols)])
        for a in range(5):
            ang = a * 2 * math.pi / 5
            c.ellipse(x + 5 * math.cos(ang), 14 + 5 * math.sin(ang), 4, 4, col)
        c.ellipse(x, 14, 3, 3, rgb("#F2A93B"))
    return c


def bee(wings_up=True):
    c = Canvas(48, 40)
    c.ellipse(18, 10 if wings_up else 16, 9, 7, rgb("#DDEEFF", 220), outline=OUTLINE, width=1)
    c.ellipse(24, 24, 16, 11, rgb("#F2C230"), outline=OUTLINE, width=1.5)
    for x in (18, 26):
        c.rect(x, 14, x + 4, 34, OUTLINE)
    c.ellipse(38, 22, 2, 2, OUTLINE)
    c.poly([(8, 24), (1, 22), (8, 27)], OUTLINE)
    return c


def hive():
    c = Canvas(96, 112)
    for i, (w, y) in enumerate(((30, 18), (40, 38), (44, 58), (40, 78), (30, 96))):
        c.ellipse(48, y, w, 14, rgb("#E8B040" if i % 2 else "#F2C45A"), outline=OUTLINE,
                  width=1.5)
    c.ellipse(48, 74, 9, 8, rgb("#5A3A12"))
    c.line([(48, 0), (48, 8)], rgb("#6A4A2A"), 3)
    return c


def bridge():
    c = Canvas(384, 48)  # 6 x 0.75 units
    c.rect(0, 8, 384, 26, rgb("#A06A3A"), outline=OUTLINE, width=2)
    for x in range(0, 384, 24):
        c.line([(x, 8), (x, 26)], rgb("#7A4E2C"), 2)
    c.line([(0, 4), (384, 4)], rgb("#C9A070"), 3)
    for x in (4, 190, 380):
        c.rect(x - 4, 0, x + 4, 46, rgb("#7A4E2C"))
    return c


def arrow():
    c = Canvas(64, 64)
    c.poly([(20, 4), (44, 4), (44, 34), (58, 34), (32, 60), (6, 34), (20, 34)],
           rgb("#FFD23F"), OUTLINE, 2.5)
    return c


def sparkle():
    c = Canvas(32, 32)
    c.poly([(16, 0), (20, 12), (32, 16), (20, 20), (16, 32), (12, 20), (0, 16), (12, 12)],
           rgb("#FFF4A0"))
    return c


def butterfly():
    c = Canvas(40, 32)
    c.ellipse(12, 12, 10, 9, rgb("#F08A3C"), outline=OUTLINE, width=1)
    c.ellipse(28, 12, 10, 9, rgb("#F08A3C"), outline=OUTLINE, width=1)
    c.ellipse(13, 24, 7, 6, rgb("#F2C94C"))
    c.ellipse(27, 24, 7, 6, rgb("#F2C94C"))
    c.rect(18, 6, 22, 30, OUTLINE, radius=2)
    return c


def flower():
    c = Canvas(32, 64)
    c.line([(16, 62), (16, 20)], rgb("#3E8A3A"), 3)
    c.poly([(16, 44), (4, 36), (16, 40)], rgb("#4E9E45"))
    for a in range(6):
        ang = a * math.pi / 3
        c.ellipse(16 + 8 * math.cos(ang), 16 + 8 * math.sin(ang), 6, 6, rgb("#E84A6A"))
    c.ellipse(16, 16, 5, 5, rgb("#F2C94C"))
    return c


def portal_post():
    c = Canvas(24, 128)
    c.rect(4, 8, 20, 128, rgb("#6A5A8A"), radius=4, outline=OUTLINE, width=2)
    c.ellipse(12, 10, 10, 10, rgb("#B8A0FF"), outline=OUTLINE, width=2)
    return c


def portal_glow():
    c = Canvas(96, 128)
    c.ellipse(48, 64, 44, 62, rgb("#B8A0FF", 120))
    c.ellipse(48, 64, 30, 46, rgb("#E0D4FF", 160))
    return c


def wall():
    c = Canvas(64, 256)  # 1 x 4 units
    c.rect(0, 0, 64, 256, rgb("#8E8E9A"), outline=OUTLINE, width=2)
    for row in range(8):
        y = row * 32
        c.line([(0, y), (64, y)], rgb("#6E6E7A"), 2)
        x = 32 if row % 2 else 0
        c.line([(x, y), (x, y + 32)], rgb("#6E6E7A"), 2)
    return c


def windmill_body():
    c = Canvas(96, 192)
    c.poly([(30, 190), (66, 190), (58, 30), (38, 30)], rgb("#E8E0D0"), OUTLINE, 2)
    c.poly([(30, 34), (48, 6), (66, 34)], rgb("#C0503A"), OUTLINE, 2)
    c.rect(42, 150, 54, 190, rgb("#7A5234"), radius=3)
    return c


def windmill_blades():
    c = Canvas(192, 192)
    for a in range(4):
        ang = a * math.pi / 2
        ca, sa = math.cos(ang), math.sin(ang)
        def p(u, v):
            return (96 + u * ca - v * sa, 96 + u * sa + v * ca)
        c.poly([p(10, -4), p(92, -14), p(92, 14), p(10, 4)], rgb("#F4EEE0"), OUTLINE, 1.5)
    c.ellipse(96, 96, 9, 9, rgb("#7A5234"), outline=OUTLINE, width=1.5)
    return c


def crystal(colour, size=64):
    c = Canvas(size, size, k=1)
    s = size / 64
    top, mid, low = rgb(colour[0]), rgb(colour[1]), rgb(colour[2])
    pts = [(32, 2), (56, 22), (32, 62), (8, 22)]
    c.poly([(x * s, y * s) for x, y in pts], mid, OUTLINE, 2 * s)
    c.poly([(x * s, y * s) for x, y in [(32, 2), (56, 22), (32, 22)]], top)
    c.poly([(x * s, y * s) for x, y in [(8, 22), (32, 22), (32, 62)]], low)
    c.line([(x * s, y * s) for x, y in pts + [pts[0]]], OUTLINE, 2 * s)
    c.line([(8 * s, 22 * s), (56 * s, 22 * s)], OUTLINE, 1.5 * s)
    return c


def glow():
    c = Canvas(96, 96)
    for r, a in ((46, 50), (34, 80), (22, 110)):
        c.ellipse(48, 48, r, r, rgb("#FFF6B0", a))
    return c


def move_button(right):
    """An on-screen arrow for the HUD's bottom-left corner."""
    c = Canvas(128, 128, k=1)
    c.ellipse(64, 64, 60, 60, rgb("#1E2A3A", 150), outline=rgb("#FFFFFF", 220), width=4)
    pts = [(44, 34), (92, 64), (44, 94)]
    if not right:
        pts = [(128 - x, y) for x, y in pts]
    c.poly(pts, rgb("#FFFFFF", 235))
    return c


def paper_plane():
    c = Canvas(80, 48)  # points along +x, its direction of travel
    c.poly([(2, 8), (78, 24), (2, 40), (16, 24)], rgb("#FFFFFF"), OUTLINE, 2)
    c.line([(16, 24), (78, 24)], rgb("#B0B8C8"), 2)
    return c


def star():
    c = Canvas(96, 96)
    pts = []
    for i in range(10):
        r = 44 if i % 2 == 0 else 19
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((48 + r * math.cos(a), 48 + r * math.sin(a)))
    c.poly(pts, rgb("#FFD23F"), OUTLINE, 2.5)
    return c



# ------------------------------------------------------------------ the river bank (Level2)


def mykola():
    """The fisherman: a wide hat, a green waistcoat over a check shirt, a rod over his shoulder."""
    c = Canvas(80, 104)
    c.line([(46, 60), (76, 4)], rgb("#8A5A2B"), 3)  # the rod
    c.line([(76, 4), (78, 40)], rgb("#DDE6EE"), 1)  # its line
    c.rect(20, 46, 52, 98, rgb("#C84B3C"), radius=8, outline=OUTLINE, width=1.5)
    for y in (58, 70, 82):
        c.line([(20, y), (52, y)], rgb("#A23A2E"), 2)
    c.poly([(20, 50), (30, 50), (30, 98), (20, 98)], rgb("#4F7A3A"), OUTLINE, 1.2)
    c.poly([(42, 50), (52, 50), (52, 98), (42, 98)], rgb("#4F7A3A"), OUTLINE, 1.2)
    c.ellipse(36, 30, 15, 16, rgb("#EFC8A8"), outline=OUTLINE, width=1.5)
    c.poly([(24, 36), (48, 36), (44, 44), (36, 46), (28, 44)], rgb("#8A5A3A"))  # moustache
    c.ellipse(36, 18, 24, 6, rgb("#C9B458"), outline=OUTLINE, width=1.5)  # hat brim
    c.rect(24, 6, 48, 18, rgb("#C9B458"), radius=5, outline=OUTLINE, width=1.5)
    c.ellipse(47, 48, 4, 4, rgb("#EFC8A8"), outline=OUTLINE, width=1)  # hand on the rod
    for x in (30, 42):
        c.ellipse(x, 30, 2, 2.4, OUTLINE)
    return c


def mykola_blink():
    c = Canvas(80, 104)
    for x in (30, 42):
        c.ellipse(x, 30, 3, 3, rgb("#EFC8A8"))
        c.line([(x - 3, 30), (x + 3, 30)], OUTLINE, 1.4)
    return c


def river_sky(far):
    """The river bank's background strips, 24 units wide and repeating: the sky with blue-green
    hills (far, opaque), or a bank of reeds and willows (near)."""
    w, h = 768, 320
    c = Canvas(w, h, design_ppu=32)
    if far:
        top, bottom = rgb("#7FC4EE"), rgb("#E3F3F4")
        for y in range(h):
            tt = y / (h - 1)
            col = tuple(int(round(top[i] + (bottom[i] - top[i]) * tt)) for i in range(3)) + (255,)
            c.rect(0, y, w, y + 1.01, col)
        for cx, r, col in ((400, 270, "#7FBF98"), (120, 230, "#8FC7A4"), (640, 220, "#8FC7A4")):
            for shift in (-w, 0, w):
                c.ellipse(cx + shift, h + 110, r * 1.4, r, rgb(col))
    else:
        step = w / 4
        for i in range(4):  # willows, hazy with distance
            x = step / 2 + i * step
            c.rect(x - 6, h - 140, x + 6, h, rgb("#7D6A52"))
            c.ellipse(x, h - 160, 60, 50, rgb("#7FB585"))
            for k in (-2, 0, 2):
                c.line([(x + k * 22, h - 160), (x + k * 26, h - 100)], rgb("#73AB7B"), 4)
        for i in range(32):  # a low band of reeds, paler than the ones on the banks
            x = i * w / 32
            top_y = h - 46 - (i * 37 % 24)
            c.line([(x, h), (x + 3, top_y)], rgb("#93BE82"), 3)
    return c


def water():
    """The river in the gap, 7 x 3 units: a wavy top, light ripples, darker depth."""
    c = Canvas(448, 192)
    c.rect(0, 10, 448, 192, rgb("#3C86C8"))
    c.rect(0, 90, 448, 192, rgb("#2E6FAE"))
    for i in range(15):
        c.ellipse(16 + i * 30, 12, 18, 8, rgb("#3C86C8"))
    for i in range(8):
        x = 20 + i * 56
        c.line([(x, 40 + (i % 3) * 14), (x + 26, 40 + (i % 3) * 14)], rgb("#8CC4EE"), 3)
    c.line([(0, 10), (448, 10)], rgb("#BFE3FA"), 3)
    return c


def broken_posts():
    """What is left of the old bridge: a post on each bank, a plank hanging from each, 6.5 x 2
    units; its top line is the banks' level (y 32 of 128)."""
    c = Canvas(416, 128)
    for x, sign in ((14, 1), (402, -1)):
        c.rect(x - 8, 10, x + 8, 128, rgb("#6E4424"), radius=3, outline=OUTLINE, width=2)
        c.poly([(x - 8, 10), (x - 2, 2), (x + 3, 9), (x + 8, 4), (x + 8, 12)], rgb("#6E4424"))
        px = x + sign * 8
        c.poly([(px, 30), (px + sign * 70, 66), (px + sign * 66, 76), (px, 42)], rgb("#A06A3A"),
               OUTLINE, 2)
    return c


def bridge_deck():
    """The mended bridge, 6.5 x 1.75 units: planks tied with rope and a rope railing on posts;
    the planks' top (y 80 of 112) is the banks' level."""
    c = Canvas(416, 112)
    c.rect(0, 80, 416, 98, rgb("#A06A3A"), outline=OUTLINE, width=2)
    for x in range(0, 416, 26):
        c.line([(x, 80), (x, 98)], rgb("#7A4E2C"), 2)
    c.line([(0, 84), (416, 84)], rgb("#C9A070"), 2)
    posts = (8, 139, 277, 408)
    for x in posts:
        c.rect(x - 5, 30, x + 5, 108, rgb("#7A4E2C"), radius=2, outline=OUTLINE, width=1.5)
    for a, b in zip(posts, posts[1:]):
        pts = [(a + (b - a) * i / 10, 36 + 10 * math.sin(math.pi * i / 10)) for i in range(11)]
        c.line(pts, rgb("#D9B47A"), 4)
    return c


def lantern():
    """A lantern on a pole at the bridge's end; its light is a separate picture."""
    c = Canvas(40, 128)
    c.rect(17, 30, 23, 128, rgb("#4A3A2A"), outline=OUTLINE, width=1)
    c.rect(8, 6, 32, 34, rgb("#FFE9A0"), radius=4, outline=OUTLINE, width=2)
    c.poly([(6, 8), (20, 0), (34, 8)], rgb("#3A3A48"))
    return c


def lantern_light():
    c = Canvas(96, 96)
    for r, a in ((46, 40), (32, 70), (18, 120)):
        c.ellipse(48, 48, r, r, rgb("#FFD98A", a))
    return c


def duck():
    """A mallard facing right, 1 x 0.75 units, standing on the bank."""
    c = Canvas(64, 48)
    c.line([(26, 38), (24, 47)], rgb("#F08A24"), 2.5)
    c.line([(34, 38), (36, 47)], rgb("#F08A24"), 2.5)
    c.ellipse(28, 30, 20, 11, rgb("#9C7A5A"), outline=OUTLINE, width=1.5)
    c.ellipse(24, 28, 11, 6, rgb("#7A5A40"))
    c.ellipse(46, 16, 9, 9, rgb("#2E8A4A"), outline=OUTLINE, width=1.5)
    c.rect(40, 23, 50, 26, rgb("#FFFFFF"))
    c.poly([(54, 14), (63, 17), (54, 20)], rgb("#F2C230"), OUTLINE, 1)
    c.ellipse(48, 14, 1.8, 1.8, OUTLINE)
    return c


def reeds():
    """A clump of reeds with two cattails, 1 x 2 units; it sways about its foot."""
    c = Canvas(64, 128)
    for x0, x1, top in ((32, 20, 20), (32, 44, 10), (30, 8, 40), (34, 56, 34)):
        c.line([(x0, 128), (x1, top)], rgb("#5E9A44"), 3)
    for x, y in ((44, 12), (20, 22)):
        c.rect(x - 4, y, x + 4, y + 22, rgb("#7A5234"), radius=4, outline=OUTLINE, width=1)
    return c


def firefly():
    c = Canvas(24, 24)
    c.ellipse(12, 12, 11, 11, rgb("#F6FF9A", 90))
    c.ellipse(12, 12, 4, 4, rgb("#FBFFD0"))
    return c


RIVER_BUBBLES = {
    "bubble_mykola_1": "Привіт! Я рибалка Микола.",
    "bubble_mykola_2": "Міст через річку зламався.",
    "bubble_mykola_3": "Лампи дадуть мотузку й дошки. З'єднай їх — і\u00a0буде місток!",
}

def river_bank():
    bottom = (0.5, 0.0)
    mykola().save(WORLD, "mykola", pivot=bottom)
    mykola_blink().save(WORLD, "mykola_blink", pivot=bottom)
    for name, text in RIVER_BUBBLES.items():
        bubble(text).save(WORLD, name, ppu=BUBBLE_PPU, pivot=(0.5, 0.0))
    river_sky(True).save(WORLD, "river_far", ppu=32, pivot=(0.5, 0.0))
    river_sky(False).save(WORLD, "river_near", ppu=32, pivot=(0.5, 0.0))
    water().save(WORLD, "water", pivot=(0.5, 1.0))
    broken_posts().save(WORLD, "broken_posts", pivot=(0.5, 0.75))
    bridge_deck().save(WORLD, "bridge_deck", pivot=(0.5, 32 / 112))
    lantern().save(WORLD, "lantern", pivot=bottom)
    lantern_light().save(WORLD, "lantern_light")
    duck().save(WORLD, "duck", pivot=bottom)
    reeds().save(WORLD, "reeds", pivot=bottom)
    firefly().save(WORLD, "firefly")


def main():
    for i in range(2):
        player(i, False).save(WORLD, f"player_idle_{i}")
    for i in range(4):
        player(i, True).save(WORLD, f"player_walk_{i}")
    bottom = (0.5, 0.0)
    for name, draw in (("olena", olena), ("olena_blink", olena_blink), ("ostap", ostap),
                       ("ostap_blink", ostap_blink), ("hedgehog", hedgehog),
                       ("hedgehog_blink", hedgehog_blink), ("cat", cat),
                       ("cat_blink", cat_blink)):
        draw().save(WORLD, name, pivot=bottom)
    for name, text in BUBBLES.items():
        bubble(text).save(WORLD, name, ppu=BUBBLE_PPU, pivot=(0.5, 0.0))
    ground().save(WORLD, "ground")
    wall().save(WORLD, "wall")
    sky_hills(True).save(WORLD, "hills_far", ppu=32, pivot=(0.5, 0.0))
    sky_hills(False).save(WORLD, "trees_near", ppu=32, pivot=(0.5, 0.0))
    clouds().save(WORLD, "clouds", ppu=32, pivot=(0.0, 0.5))
    apple().save(WORLD, "apple")
    basket().save(WORLD, "basket")
    tree().save(WORLD, "tree", pivot=bottom)
    branch().save(WORLD, "branch")
    flowerbed().save(WORLD, "flowerbed", pivot=bottom)
    bee(True).save(WORLD, "bee")
    hive().save(WORLD, "hive")
    bridge().save(WORLD, "bridge", pivot=(0.5, 1.0))
    arrow().save(WORLD, "hint_arrow")
    sparkle().save(WORLD, "sparkle")
    butterfly().save(WORLD, "butterfly")
    flower().save(WORLD, "flower", pivot=bottom)
    portal_post().save(WORLD, "portal_post", pivot=bottom)
    portal_glow().save(WORLD, "portal_glow", pivot=bottom)
    windmill_body().save(WORLD, "windmill", pivot=bottom)
    windmill_blades().save(WORLD, "windmill_blades")
    move_button(False).save(WORLD, "move_left", ppu=100)
    move_button(True).save(WORLD, "move_right", ppu=100)
    paper_plane().save(WORLD, "paper_plane")
    star().save(WORLD, "star")
    # Drawn finer than the world needs: the level's end flies it large across the screen, and
    # the home screen shows it on the buttons and in the book.
    for crystal_id, colours in CRYSTALS.items():
        crystal(colours, 192).save(WORLD, f"crystal_{crystal_id}", ppu=192)
    crystal(CRYSTAL_GREY, 192).save(WORLD, "crystal_grey", ppu=192)
    glow().save(WORLD, "crystal_glow")
    river_bank()


if __name__ == "__main__":
    main()
