#!/usr/bin/env python3
"""Draws the pictures of the lamps, items and the door under assets/Sprites/Items/: the item
icons (two halves of a key, the key, a pencil, the NMT certificate), the inventory bag, the lamp's post and bulb, the
stone a reward lies on, and the door in the rock with its padlock, leaf, cobweb, light, gate,
chain, bars, path and the sprout that grows into an apple tree. Shapes are drawn in code with
soft edges, in the colours, outline and shapes of art_style.py, whose writer makes the PNGs.
World pictures get a .picture.json with their pixels per unit and pivot. Pure Python and
deterministic. Run from anywhere:
python3 tools/make_item_sprites.py"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art_style import (OUTLINE_WIDTH, PALETTE, SPRITES, in_polygon, rgbf as rgb,  # noqa: E402
                       rounded_rect_distance, segment_distance, write_png)

OUT = os.path.join(SPRITES, "Items")
SS = 3  # samples per pixel along each axis
PPU = 64  # pixels per world unit, as the level's other pictures


# Shapes are distance functions in pixel units (y down): negative inside.
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(x0, y0, x1, y1, r=0.0):
    return lambda x, y: rounded_rect_distance(x, y, x0, y0, x1, y1, r)


def segment(ax, ay, bx, by, w):
    return lambda x, y: segment_distance(x, y, ax, ay, bx, by) - w / 2


def polygon(points):
    n = len(points)
    edges = [(points[i], points[(i + 1) % n]) for i in range(n)]

    def d(x, y):
        best = min(segment_distance(x, y, ax, ay, bx, by) for (ax, ay), (bx, by) in edges)
        return -best if in_polygon(x, y, points) else best
    return d


def minus(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def clip_x(shape, x0, x1):
    return lambda x, y: max(shape(x, y), x0 - x, x - x1)


class Picture:
    """Layers of (shape, colour), painted in order over a transparent picture."""

    def __init__(self, w, h):
        self.w, self.h, self.layers = w, h, []

    def add(self, shape, colour, outline=None, width=2.0):
        if outline:
            self.layers.append((lambda x, y, s=shape, w=width: s(x, y) - w, outline))
        self.layers.append((shape, colour))
        return self

    def pixels(self):
        rows = []
        for py in range(self.h):
            row = []
            for px in range(self.w):
                acc = [0.0, 0.0, 0.0, 0.0]
                for sy in range(SS):
                    for sx in range(SS):
                        x, y = px + (sx + 0.5) / SS, py + (sy + 0.5) / SS
                        r = g = b = a = 0.0
                        for shape, (cr, cg, cb, ca) in self.layers:
                            if shape(x, y) <= 0:
                                r, g, b = cr * ca + r * (1 - ca), cg * ca + g * (1 - ca), cb * ca + b * (1 - ca)
                                a = ca + a * (1 - ca)
                        acc[0] += r
                        acc[1] += g
                        acc[2] += b
                        acc[3] += a
                n = SS * SS
                alpha = acc[3] / n
                colour = [c / acc[3] if acc[3] > 0 else 0 for c in acc[:3]]
                row.append(tuple(int(round(max(0.0, min(1.0, c)) * 255)) for c in colour)
                           + (int(round(alpha * 255)),))
            rows.append(row)
        return rows

    def save(self, name, ppu=None, pivot=(0.5, 0.5)):
        os.makedirs(OUT, exist_ok=True)
        write_png(os.path.join(OUT, name + ".png"), self.w, self.h, self.pixels())
        settings = os.path.join(OUT, name + ".picture.json")
        if ppu:
            with open(settings, "w", encoding="utf-8") as f:
                json.dump({"pixelsPerUnit": ppu, "pivot": list(pivot)}, f)
                f.write("\n")
        elif os.path.exists(settings):
            os.remove(settings)


INK = rgb(PALETTE["outline"])
GOLD, GOLD_DARK = rgb("#F2C230"), rgb("#B8860B")
ROCK, ROCK_DARK = rgb("#8C8A93"), rgb("#64626C")
WOOD, WOOD_DARK = rgb("#A0683A"), rgb("#6E4424")
GREEN, LEAF = rgb("#4E9A3A"), rgb("#6CC24A")
BOTTOM = (0.5, 0.0)


def key_parts(size=128):
    """The key lying across the icon: a ring on the left, a shaft, two teeth on the right."""
    s = size / 128
    ring = minus(circle(34 * s, 64 * s, 24 * s), circle(34 * s, 64 * s, 11 * s))
    shaft = box(52 * s, 57 * s, 114 * s, 71 * s, 4 * s)
    teeth = union(box(92 * s, 68 * s, 102 * s, 90 * s, 2 * s), box(106 * s, 68 * s, 114 * s, 84 * s, 2 * s))
    return union(ring, shaft, teeth)


def shifted(shape, dx, dy=0.0):
    return lambda x, y: shape(x - dx, y - dy)


def key_icon(part):
    """The whole key, or one of its halves broken across the shaft, drawn larger and moved to
    the middle of the icon."""
    if part == "key":
        size, cut, dx, dy = 128, None, 0, 0
    else:
        size, cut = 176, 110
        dx, dy = (12, -24) if part == "left" else (-92, -24)
    s = size / 128
    key = key_parts(size)
    shine = box(54 * s, 59 * s, 110 * s, 63 * s, 2 * s)
    if part == "left":
        key, shine = clip_x(key, 0, cut), clip_x(shine, 0, cut)
    elif part == "right":
        key, shine = clip_x(key, cut + 2, size), clip_x(shine, cut + 2, size)
    p = Picture(128, 128)
    p.add(shifted(key, dx, dy), GOLD, outline=INK, width=OUTLINE_WIDTH)
    p.add(shifted(shine, dx, dy), rgb("#FFE38A"))
    if cut:
        # The broken edge.
        edge = (cut if part == "left" else cut + 2) + dx
        top, h = 57 * s + dy, 14 * s
        p.add(polygon([(edge - 3, top - 4), (edge + 3, top + h * 0.3), (edge - 3, top + h * 0.65),
                       (edge + 3, top + h + 4)]), INK)
    return p


def pencil_icon():
    p = Picture(128, 128)
    body = polygon([(26, 92), (86, 32), (100, 46), (40, 106)])
    tip = polygon([(26, 92), (40, 106), (16, 116)])
    p.add(body, rgb("#F5A623"), outline=INK, width=OUTLINE_WIDTH)
    p.add(polygon([(33, 85), (93, 25), (100, 32), (40, 92)]), rgb("#FFC857"))
    p.add(tip, rgb("#F3D9B1"), outline=INK, width=OUTLINE_WIDTH)
    p.add(polygon([(16, 116), (22, 102), (30, 110)]), INK)
    p.add(polygon([(86, 32), (100, 46), (108, 38), (94, 24)]), rgb("#E86A8C"), outline=INK, width=OUTLINE_WIDTH)
    return p


def bag_icon():
    p = Picture(128, 128)
    p.add(minus(circle(64, 40, 22), circle(64, 40, 13)), WOOD_DARK, outline=INK, width=2)
    p.add(box(22, 42, 106, 116, 22), WOOD, outline=INK, width=OUTLINE_WIDTH)
    p.add(box(34, 62, 94, 92, 10), rgb("#C78B52"), outline=INK, width=2)
    p.add(circle(64, 77, 5), GOLD)
    return p


def certificate_icon():
    """The NMT certificate: a sheet with a blue heading, lines of text and a gold seal with ribbons."""
    p = Picture(128, 128)
    p.add(box(22, 14, 106, 114, 6), rgb("#FDFBF3"), outline=INK, width=OUTLINE_WIDTH)
    p.add(box(32, 24, 96, 38, 3), rgb("#3D7BD9"))
    for y in (50, 62, 74):
        p.add(box(32, y, 96, y + 5, 2), rgb("#B8BCC8"))
    p.add(box(32, 86, 62, 91, 2), rgb("#B8BCC8"))
    p.add(polygon([(74, 96), (84, 96), (80, 122), (72, 114)]), rgb("#D9443A"), outline=INK, width=2)
    p.add(polygon([(88, 96), (98, 96), (100, 114), (92, 122)]), rgb("#D9443A"), outline=INK, width=2)
    p.add(circle(86, 92, 15), GOLD, outline=INK, width=OUTLINE_WIDTH)
    p.add(circle(86, 92, 8), GOLD_DARK)
    return p


def lamp_post():
    """A wooden post 2.25 units high with an iron crook for the bulb; pivot at its foot."""
    p = Picture(80, 144)
    p.add(box(34, 24, 46, 144, 3), WOOD, outline=INK, width=2)
    p.add(box(20, 136, 60, 144, 3), WOOD_DARK)
    p.add(segment(40, 26, 62, 14, 5), INK)
    p.add(segment(62, 14, 62, 30, 4), INK)
    return p


def lamp_bulb():
    """A white glass bulb (an instance tints it) with its brass cap; pivot at its centre."""
    p = Picture(48, 56)
    p.add(circle(24, 30, 18), rgb("#FFFFFF"), outline=INK, width=2)
    p.add(circle(18, 24, 6), rgb("#FFFFFF", 0.9))
    p.add(box(16, 4, 32, 14, 3), rgb("#C9A227"), outline=INK, width=2)
    return p


def stone():
    p = Picture(96, 40)
    p.add(polygon([(6, 40), (14, 14), (40, 4), (72, 8), (90, 22), (92, 40)]), ROCK, outline=INK, width=2)
    p.add(polygon([(20, 20), (40, 10), (60, 12)]), rgb("#A9A7B0"))
    return p


def rock_face():
    """The rock the door is cut into: 4 x 4.5 units; pivot at its foot."""
    p = Picture(256, 288)
    p.add(polygon([(0, 288), (8, 120), (40, 40), (110, 6), (180, 14), (236, 70), (256, 170),
                   (256, 288)]), ROCK, outline=INK, width=OUTLINE_WIDTH)
    for x0, y0, x1, y1 in [(30, 150, 70, 160), (190, 110, 230, 118), (170, 230, 220, 238),
                           (40, 250, 80, 258), (120, 30, 150, 36)]:
        p.add(box(x0, y0, x1, y1, 4), ROCK_DARK)
    return p


def door_frame(locked):
    """The stone arch of the doorway, 2 x 3 units; a padlock on it while it is locked."""
    p = Picture(128, 192)
    arch = union(box(0, 48, 128, 192), circle(64, 64, 64))
    opening = union(box(18, 64, 110, 192), circle(64, 66, 46))
    p.add(minus(arch, opening), ROCK_DARK, outline=INK, width=2)
    if locked:
        p.add(minus(circle(64, 108, 14), circle(64, 108, 8)), rgb("#9AA0A6"), outline=INK, width=2)
        p.add(box(46, 110, 82, 140, 5), GOLD, outline=INK, width=2)
        p.add(box(61, 118, 67, 130, 2), INK)
    return p


def door_leaf():
    p = Picture(96, 176)
    shape = union(box(4, 46, 92, 176), circle(48, 50, 44))
    p.add(shape, WOOD, outline=INK, width=2)
    for x in (30, 48, 66):
        p.add(segment(x, 14 if x == 48 else 22, x, 176, 2.5), WOOD_DARK)
    p.add(box(4, 80, 92, 90), rgb("#4A4A55"))
    p.add(box(4, 140, 92, 150), rgb("#4A4A55"))
    return p


def cobweb():
    p = Picture(96, 96)
    white = rgb("#FFFFFF", 0.85)
    for angle in range(0, 91, 18):
        a = math.radians(angle)
        p.add(segment(0, 0, 96 * math.cos(a), 96 * math.sin(a), 1.6), white)
    for r in (24, 44, 64, 82):
        ring = minus(circle(0, 0, r + 0.8), circle(0, 0, r - 0.8))
        p.add(ring, white)
    return p


def door_light():
    p = Picture(128, 192)
    p.add(union(box(18, 64, 110, 192), circle(64, 66, 46)), rgb("#FFF3B0", 0.55))
    p.add(union(box(34, 80, 94, 192), circle(64, 80, 30)), rgb("#FFFBE0", 0.6))
    return p


def gate():
    """An iron gate in the doorway: posts and a top bar (the bars are a picture of their own)."""
    p = Picture(112, 160)
    p.add(box(0, 0, 12, 160, 3), rgb("#555A66"), outline=INK, width=2)
    p.add(box(100, 0, 112, 160, 3), rgb("#555A66"), outline=INK, width=2)
    p.add(box(0, 6, 112, 18, 3), rgb("#555A66"), outline=INK, width=2)
    return p


def gate_bars():
    p = Picture(112, 160)
    for x in (26, 44, 62, 80):
        p.add(box(x, 14, x + 8, 160, 3), rgb("#6B7180"), outline=INK, width=1.5)
    return p


def gate_chain():
    p = Picture(112, 64)
    for i in range(7):
        cx = 10 + i * 15
        cy = 32 + (8 if i % 2 else -8)
        p.add(minus(circle(cx, cy, 9), circle(cx, cy, 5)), rgb("#9AA0A6"), outline=INK, width=1.5)
    p.add(box(44, 30, 68, 58, 4), GOLD_DARK, outline=INK, width=2)
    return p


def path_stones():
    p = Picture(128, 32)
    for i, (x, w) in enumerate([(4, 26), (36, 22), (64, 28), (98, 24)]):
        p.add(box(x, 8 + (i % 2) * 4, x + w, 28, 6), rgb("#C8B68E"), outline=INK, width=1.5)
    return p


def sprout():
    """A young sprout; the grow clip scales it up from the ground."""
    p = Picture(64, 96)
    p.add(segment(32, 96, 32, 30, 6), GREEN)
    p.add(polygon([(32, 40), (8, 24), (14, 10), (32, 30)]), LEAF, outline=INK, width=1.5)
    p.add(polygon([(32, 34), (56, 16), (52, 4), (32, 24)]), LEAF, outline=INK, width=1.5)
    return p


def apple_tree():
    p = Picture(160, 208)
    p.add(box(70, 110, 90, 208, 6), WOOD, outline=INK, width=2)
    p.add(union(circle(80, 70, 54), circle(40, 96, 34), circle(120, 96, 34)), GREEN, outline=INK, width=2)
    p.add(circle(60, 56, 22), LEAF)
    return p


def apple():
    p = Picture(32, 36)
    p.add(union(circle(11, 22, 11), circle(21, 22, 11)), rgb("#D9342B"), outline=INK, width=1.5)
    p.add(segment(16, 12, 18, 3, 2.5), WOOD_DARK)
    p.add(polygon([(18, 8), (28, 2), (26, 10)]), LEAF)
    return p



ROPE, ROPE_DARK = rgb("#D9B47A"), rgb("#9C7440")


def rope_icon():
    """A coil of rope: three turns seen from above and a loose end."""
    p = Picture(128, 128)
    p.add(circle(62, 66, 46), ROPE, outline=INK, width=OUTLINE_WIDTH)
    for r in (34, 22):
        p.add(minus(circle(62, 66, r + 2), circle(62, 66, r - 1)), ROPE_DARK)
    p.add(circle(62, 66, 10), rgb("#F3E3C0"), outline=INK, width=2)
    for a in range(0, 360, 30):
        x, y = 62 + 40 * math.cos(math.radians(a)), 66 + 40 * math.sin(math.radians(a))
        p.add(segment(x - 3, y - 3, x + 3, y + 3, 2), ROPE_DARK)
    p.add(segment(100, 40, 118, 14, 9), ROPE, outline=INK, width=2.5)
    p.add(circle(118, 14, 5), ROPE_DARK)
    return p


def board(y0, y1, x0=14, x1=114):
    return box(x0, y0, x1, y1, 4)


def planks_icon():
    """Three boards stacked, their grain and nail heads showing."""
    p = Picture(128, 128)
    for y0, dx in ((78, 0), (52, 6), (26, -4)):
        p.add(board(y0, y0 + 24, 14 + dx, 114 + dx), WOOD, outline=INK, width=OUTLINE_WIDTH)
        p.add(segment(24 + dx, y0 + 9, 70 + dx, y0 + 9, 2), WOOD_DARK)
        p.add(segment(60 + dx, y0 + 16, 104 + dx, y0 + 16, 2), WOOD_DARK)
        for x in (22, 106):
            p.add(circle(x + dx, y0 + 12, 2.5), INK)
    return p


def bridge_kit_icon():
    """The planks tied together with two bands of rope: a small bridge to lay over the gap."""
    p = Picture(128, 128)
    for x0 in (12, 36, 60, 84):
        p.add(box(x0, 30, x0 + 22, 98, 3), WOOD, outline=INK, width=OUTLINE_WIDTH)
        p.add(segment(x0 + 11, 40, x0 + 11, 88, 2), WOOD_DARK)
    for y in (44, 84):
        p.add(box(6, y - 5, 112, y + 5, 4), ROPE, outline=INK, width=2)
        for x in range(14, 110, 10):
            p.add(segment(x, y - 4, x + 5, y + 4, 1.6), ROPE_DARK)
    p.add(segment(112, 44, 122, 60, 6), ROPE, outline=INK, width=2)
    return p


def main():
    key_icon("left").save("key_half_a")
    key_icon("right").save("key_half_b")
    key_icon("key").save("key")
    pencil_icon().save("pencil")
    certificate_icon().save("nmt_certificate")
    rope_icon().save("rope")
    planks_icon().save("planks")
    bridge_kit_icon().save("bridge_kit")
    bag_icon().save("bag")
    lamp_post().save("lamp_post", PPU, BOTTOM)
    lamp_bulb().save("lamp_bulb", PPU)
    stone().save("stone", PPU, BOTTOM)
    rock_face().save("rock_face", PPU, BOTTOM)
    door_frame(True).save("door_frame_locked", PPU, BOTTOM)
    door_frame(False).save("door_frame", PPU, BOTTOM)
    door_leaf().save("door_leaf", PPU, BOTTOM)
    cobweb().save("cobweb", PPU, (0.0, 1.0))
    door_light().save("door_light", PPU, BOTTOM)
    gate().save("gate", PPU, BOTTOM)
    gate_bars().save("gate_bars", PPU, BOTTOM)
    gate_chain().save("gate_chain", PPU)
    path_stones().save("path", PPU, BOTTOM)
    sprout().save("sprout", PPU, BOTTOM)
    apple_tree().save("apple_tree", PPU, BOTTOM)
    apple().save("apple", PPU)


if __name__ == "__main__":
    main()
