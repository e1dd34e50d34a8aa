"""The game's one drawing style, shared by the picture scripts in tools/: where pictures go, the
palette, the outline and corner sizes, the shapes they are built from, the supersampled
renderers and the PNG writer, and text set in DejaVu Sans through python3-pil.

Pure-Python parts need nothing installed; call pil() only in a script that sets text or draws
with Pillow: it installs python3-pil when missing, as make_sounds.sh does sox."""
import math
import os
import struct
import subprocess
import sys
import zlib

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
SPRITES = os.path.join(ASSETS, "Sprites")

# ---------------------------------------------------------------- palette (hex, as authors write it)

PALETTE = {
    "outline": "#2B2B3A",   # the dark edge round world shapes and items
    "ink": "#282C3C",       # body text on paper
    "paper": "#FAF6EB",     # the background of rule and hint pages
    "title": "#1E5096",     # headings, and text that asks for attention
    "accent": "#C82828",    # stressed vowels, axes, heights: what the eye must find
    "rule": "#C8BEA5",      # page borders and separators
    "shape": "#E1ECFA",     # the fill of a figure in a drawing
    "white": "#FFFFFF",     # icons and interface shapes, tinted by the image that shows them
}

# Each level's crystal, by its crystal id: (light top facet, body, shaded facet). The same
# picture shows it in the level, on its HUD, on its home button and in the book; the grey one
# stands for every crystal not yet won.
CRYSTALS = {
    0: ("#CFE6FF", "#3D8BF2", "#1F56B8"),  # the meadow's: sapphire blue
    1: ("#C8FFD8", "#3DDC84", "#1E9E5A"),  # the river's: emerald green
}
CRYSTAL_GREY = ("#E0E0E0", "#B0B0B8", "#8A8A94")

# ---------------------------------------------------------------- sizes, in pixels

OUTLINE_WIDTH = 3   # a figure's outline, an empty frame's ring, a stroke of a tick
PAGE_BORDER = 4     # the border round a page of text
RADIUS = 14         # the corner of a button, frame and slot
PANEL_RADIUS = 16   # a panel's corner, a little rounder than the buttons on it
TEXT_SIZE = 28      # body text on a page
TITLE_SIZE = 40
MAX_SIDE = 2048     # the largest texture side every phone takes


# A picture of this many pixels or more (a background, a level's wide layers, a long rule page)
# is stored for speed rather than size: zlib's fastest level, and every row unfiltered. The game
# decodes it while a scene starts. Packed as tight as zlib can, such a picture inflates two to four
# times slower, and undoing the per-row filters an encoder picks (Paeth above all) takes longer
# than the inflating itself; for these flat, outlined pictures either saves only a few KB.
FAST_DECODE_PIXELS = 64 * 1024


def stored_fast(width, height):
    return width * height >= FAST_DECODE_PIXELS


def check_size(path, width, height):
    """Stops the script before it writes a picture a phone could not load."""
    if max(width, height) > MAX_SIDE:
        raise SystemExit(f"{path}: {width} x {height} px, more than {MAX_SIDE} px a side")


def rgb(code, a=255):
    """'#RRGGBB' -> (r, g, b, a), bytes 0..255 (Pillow)."""
    h = code.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), a)


def rgbf(code, a=1.0):
    """'#RRGGBB' -> (r, g, b, a), floats 0..1 (the pure-Python painters)."""
    h = code.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)) + (a,)


def colour(name, a=255):
    return rgb(PALETTE[name], a)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


WHITE_F = rgbf(PALETTE["white"])

# ---------------------------------------------------------------- shapes (pixel units, y down)


def rounded_rect_distance(x, y, x0, y0, x1, y1, r):
    """Signed distance to a rectangle with corners of radius r: negative inside."""
    qx = abs(x - (x0 + x1) / 2) - ((x1 - x0) / 2 - r)
    qy = abs(y - (y0 + y1) / 2) - ((y1 - y0) / 2 - r)
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def in_rounded_rect(x, y, x0, y0, x1, y1, r):
    return rounded_rect_distance(x, y, x0, y0, x1, y1, r) <= 0


def segment_distance(x, y, ax, ay, bx, by):
    """Distance from (x, y) to the segment a-b."""
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(x - (ax + t * vx), y - (ay + t * vy))


def in_polygon(x, y, pts):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def regular(cx, cy, r, n, start=-math.pi / 2):
    """The corners of a regular n-gon, the first at angle `start`."""
    return [(cx + r * math.cos(start + 2 * math.pi * i / n), cy + r * math.sin(start + 2 * math.pi * i / n))
            for i in range(n)]

# ---------------------------------------------------------------- renderers and the PNG writer


def _byte(v):
    return int(round(max(0.0, min(1.0, v)) * 255))


def render_grey(width, height, shade, ss):
    """shade(x, y) -> (grey 0..1, coverage 0..1) at a point in pixel units; supersampled."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            grey = cover = 0.0
            for sy in range(ss):
                for sx in range(ss):
                    g, c = shade(px + (sx + 0.5) / ss, py + (sy + 0.5) / ss)
                    grey += g * c
                    cover += c
            n = ss * ss
            a = cover / n
            v = grey / cover if cover > 0 else 1.0
            byte = _byte(v)
            row.append((byte, byte, byte, int(round(a * 255))))
        rows.append(row)
    return rows


def render_paint(width, height, paint, ss):
    """paint(x, y) -> (r, g, b, a) floats or None at a point in pixel units; supersampled."""
    rows = []
    n = ss * ss
    for py in range(height):
        row = []
        for px in range(width):
            r = g = b = a = 0.0
            for sy in range(ss):
                for sx in range(ss):
                    c = paint(px + (sx + 0.5) / ss, py + (sy + 0.5) / ss)
                    if c:
                        r += c[0] * c[3]
                        g += c[1] * c[3]
                        b += c[2] * c[3]
                        a += c[3]
            if a > 0:
                out = (r / a, g / a, b / a, a / n)
            else:
                out = (1.0, 1.0, 1.0, 0.0)
            row.append(tuple(_byte(v) for v in out))
        rows.append(row)
    return rows


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, 0..255. Same pixels, same bytes."""
    rgba = bytearray()
    for row in pixels:
        for r, g, b, a in row:
            rgba += bytes((r, g, b, a))
    _write_rgba(path, width, height, bytes(rgba))


def save_image(img, path):
    """Saves a Pillow picture: through Pillow, packed tight, or when it is large, as write_png
    stores it (fastest level, rows unfiltered). Same pixels, same bytes."""
    width, height = img.size
    if stored_fast(width, height):
        _write_rgba(path, width, height, img.convert("RGBA").tobytes())
        return
    check_size(path, width, height)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)


def _write_rgba(path, width, height, rgba):
    """rgba: the pixels' bytes, rows top to bottom. Each row goes unfiltered (filter byte 0)."""
    check_size(path, width, height)
    stride = width * 4
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw += rgba[y * stride:(y + 1) * stride]

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 1 if stored_fast(width, height) else 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)

# ---------------------------------------------------------------- Pillow and text

FONTS = "/usr/share/fonts/truetype/dejavu"
SYSTEM_PYTHON = "/usr/bin/python3"


def pil():
    """(Image, ImageDraw, ImageFont), installing python3-pil and the DejaVu fonts when missing.
    The distribution's package is seen by the distribution's interpreter only, so under another
    one (a version manager's) the script runs again under it."""
    try:
        from PIL import Image, ImageDraw, ImageFont
        return Image, ImageDraw, ImageFont
    except ImportError:
        pass
    probe = subprocess.run([SYSTEM_PYTHON, "-c", "import PIL"], capture_output=True)
    if probe.returncode != 0:
        sudo = [] if os.geteuid() == 0 else ["sudo"]
        env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        subprocess.run(sudo + ["apt-get", "update", "-qq"], check=True, env=env)
        subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "--no-install-recommends",
                               "python3-pil", "fonts-dejavu-core"], check=True, env=env)
    if os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON):
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + sys.argv)
    from PIL import Image, ImageDraw, ImageFont
    return Image, ImageDraw, ImageFont


def font(size, bold=False):
    _, _, ImageFont = pil()
    return ImageFont.truetype(os.path.join(FONTS, "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"), size)


STRESS = "\u0301"


def plain(text):
    """The text without stress marks, as it is measured."""
    return text.replace(STRESS, "")


def wrap(text, fnt, width):
    """Lines of at most `width` pixels, broken at spaces; a word longer than that stands alone."""
    lines, line = [], ""
    for word in text.split(" "):
        trial = word if not line else line + " " + word
        if fnt.getlength(plain(trial)) <= width or not line:
            line = trial
        else:
            lines.append(line)
            line = word
    if line:
        lines.append(line)
    return lines


def draw_text(draw, x, y, text, fnt, fill, accent=None):
    """One line at (x, y); a letter followed by U+0301 is drawn in `accent` with a stress mark
    over it."""
    accent = accent or colour("accent")
    i = 0
    while i < len(text):
        ch = text[i]
        stressed = i + 1 < len(text) and text[i + 1] == STRESS
        w = fnt.getlength(ch)
        draw.text((x, y), ch, font=fnt, fill=accent if stressed else fill)
        if stressed:
            size = fnt.size
            top = y + size * 0.08
            draw.line([(x + w * 0.42, top + size * 0.16), (x + w * 0.72, top - size * 0.08)],
                      fill=accent, width=max(2, size // 12))
            i += 1
        x += w
        i += 1


def draw_centred(draw, cx, y, text, fnt, fill):
    draw.text((cx - fnt.getlength(text) / 2, y), text, font=fnt, fill=fill)
