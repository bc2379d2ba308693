#!/usr/bin/env python3
"""Draws the game's pictures (five PC models, five houses, four cars, a coin, the six avatars and
six backgrounds of the friends screens, five company logos, the flying game's figure and pipes,
the tap-sequence game's cells, the battle's two sides) and its icon (the window's, and the desktop
entry's) as PNG files.

Usage: tools/make_images.py [OUT_DIR]   (default: assets/images next to this tool)

The icon is also drawn in the sizes of the desktops' hicolor theme, into OUT_DIR/../icons/.

Only the standard library: shapes are filled on an RGBA grid with 4x4 supersampling and written
as PNG through zlib, so the pictures can be remade on any machine and diffed as sources.
"""
import math
import os
import struct
import sys
import zlib

SIZE = 256
SS = 4  # supersampling per axis


def hexcolor(text, alpha=255):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


class Picture:
    """A square picture built from filled shapes, painted in order (later shapes on top)."""

    def __init__(self, size=SIZE, height=None):
        self.size = size  # the width
        self.height = height or size
        self.shapes = []

    def rect(self, x, y, w, h, color, radius=0):
        def inside(px, py):
            if not (x <= px < x + w and y <= py < y + h):
                return False
            if radius <= 0:
                return True
            cx = min(max(px, x + radius), x + w - radius)
            cy = min(max(py, y + radius), y + h - radius)
            return (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius
        self.shapes.append(((x, y, x + w, y + h), inside, color))

    def circle(self, cx, cy, r, color):
        self.shapes.append(((cx - r, cy - r, cx + r, cy + r),
                            lambda px, py: (px - cx) ** 2 + (py - cy) ** 2 <= r * r, color))

    def ring(self, cx, cy, r_out, r_in, color):
        def inside(px, py):
            d = (px - cx) ** 2 + (py - cy) ** 2
            return r_in * r_in <= d <= r_out * r_out
        self.shapes.append(((cx - r_out, cy - r_out, cx + r_out, cy + r_out), inside, color))

    def polygon(self, points, color):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]

        def inside(px, py):
            hit = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit
        self.shapes.append(((min(xs), min(ys), max(xs), max(ys)), inside, color))

    def render(self, scale=1.0):
        """The pixels at `scale` times the picture's size (the shapes keep their coordinates)."""
        n, m = round(self.size * scale), round(self.height * scale)
        acc = [[0.0, 0.0, 0.0, 0.0] for _ in range(n * m)]  # premultiplied, per pixel
        step = 1.0 / SS
        for (x0, y0, x1, y1), inside, (r, g, b, a) in self.shapes:
            fa = a / 255.0
            for py in range(max(0, int(y0 * scale)), min(m, int(math.ceil(y1 * scale)) + 1)):
                for px in range(max(0, int(x0 * scale)), min(n, int(math.ceil(x1 * scale)) + 1)):
                    hits = 0
                    for sy in range(SS):
                        for sx in range(SS):
                            if inside((px + (sx + 0.5) * step) / scale,
                                      (py + (sy + 0.5) * step) / scale):
                                hits += 1
                    if not hits:
                        continue
                    cover = fa * hits / (SS * SS)
                    p = acc[py * n + px]
                    p[0] = r * cover + p[0] * (1 - cover)
                    p[1] = g * cover + p[1] * (1 - cover)
                    p[2] = b * cover + p[2] * (1 - cover)
                    p[3] = cover + p[3] * (1 - cover)
        rows = bytearray()
        for y in range(m):
            rows.append(0)
            for x in range(n):
                r, g, b, a = acc[y * n + x]
                if a > 0:
                    rows += bytes((min(255, round(r / a)), min(255, round(g / a)),
                                   min(255, round(b / a)), min(255, round(a * 255))))
                else:
                    rows += b"\0\0\0\0"
        return bytes(rows)

    def save(self, path, scale=1.0):
        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
        header = struct.pack(">IIBBBBB", round(self.size * scale), round(self.height * scale), 8,
                             6, 0, 0, 0)
        png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
               chunk(b"IDAT", zlib.compress(self.render(scale), 9)) + chunk(b"IEND", b""))
        with open(path, "wb") as f:
            f.write(png)


# --- PCs: a tower with a monitor; each model newer and brighter than the last ---------------

def pc(model):
    p = Picture()
    case, face, light = [("#d8cfb4", "#c4b99a", "#3fae49"), ("#2b2d33", "#3a3d45", "#3f8cff"),
                         ("#1d1f26", "#2c2f3a", "#ff4fd8"), ("#15171c", "#23262e", "#40f0ff"),
                         ("#101114", "#1c1e24", "#ffd23f")][model - 1]
    # monitor
    p.rect(20, 70, 130, 96, hexcolor("#202020"), radius=6)
    p.rect(28, 78, 114, 80, hexcolor("#0e3b2e" if model == 1 else "#0d2748"))
    for i in range(4):
        p.rect(36, 88 + i * 16, 40 + (i * 23 + model * 17) % 60, 6, hexcolor(light, 220))
    p.rect(75, 166, 20, 22, hexcolor("#303030"))
    p.rect(50, 186, 70, 10, hexcolor("#303030"), radius=4)
    # tower
    p.rect(160, 40, 76, 170, hexcolor(case), radius=8)
    p.rect(168, 50, 60, 150, hexcolor(face), radius=5)
    p.circle(198, 66, 7, hexcolor(light))
    fans = min(model, 3)
    for i in range(fans):
        cy = 104 + i * 34
        p.ring(198, cy, 15, 11, hexcolor(light, 200 if model > 2 else 120))
        p.circle(198, cy, 5, hexcolor("#555555"))
    if model >= 4:  # graphics cards on the side
        for i in range(model - 3 + 1):
            p.rect(20 + i * 44, 206, 38, 26, hexcolor("#2e3440"), radius=3)
            p.circle(39 + i * 44, 219, 8, hexcolor(light, 230))
    p.rect(160, 210, 76, 8, hexcolor("#000000", 90), radius=3)
    return p


# --- houses: from a shack to a mansion ------------------------------------------------------

def house(kind):
    p = Picture()
    p.rect(0, 220, 256, 36, hexcolor("#4c9a3f"))
    if kind == 1:  # shack
        p.rect(70, 150, 116, 72, hexcolor("#8b6a43"))
        p.polygon([(60, 152), (128, 110), (196, 152)], hexcolor("#5b4128"))
        p.rect(110, 180, 30, 42, hexcolor("#3a2a18"))
    elif kind == 2:  # cottage
        p.rect(50, 130, 156, 92, hexcolor("#e9d8b0"))
        p.polygon([(38, 134), (128, 70), (218, 134)], hexcolor("#b5482f"))
        p.rect(112, 168, 32, 54, hexcolor("#6b4423"))
        for x in (66, 160):
            p.rect(x, 150, 30, 26, hexcolor("#9fd3f0"))
    elif kind == 3:  # two storeys
        p.rect(48, 90, 160, 132, hexcolor("#cfd8dc"))
        p.polygon([(36, 94), (128, 40), (220, 94)], hexcolor("#37474f"))
        for row in (106, 150):
            for x in (64, 112, 160):
                p.rect(x, row, 32, 28, hexcolor("#90caf9"))
        p.rect(112, 186, 32, 36, hexcolor("#5d4037"))
    elif kind == 4:  # villa with a pool
        p.rect(24, 110, 208, 112, hexcolor("#fafafa"))
        p.rect(14, 100, 228, 14, hexcolor("#8d6e63"))
        for x in (40, 96, 152):
            p.rect(x, 130, 44, 60, hexcolor("#4fc3f7", 230))
        p.rect(200, 150, 24, 72, hexcolor("#6d4c41"))
        p.rect(30, 228, 120, 18, hexcolor("#29b6f6"), radius=6)
    else:  # mansion
        p.rect(20, 100, 216, 122, hexcolor("#f5e6c8"))
        p.polygon([(10, 104), (128, 34), (246, 104)], hexcolor("#4e342e"))
        for x in (44, 92, 140, 188):
            p.rect(x - 6, 110, 12, 112, hexcolor("#ffffff"))
        for x in (58, 106, 154):
            p.rect(x, 124, 24, 34, hexcolor("#ffd54f", 230))
            p.rect(x, 172, 24, 34, hexcolor("#ffd54f", 230))
        p.circle(128, 70, 12, hexcolor("#ffd54f"))
    return p


# --- cars ----------------------------------------------------------------------------------

def car(kind):
    p = Picture()
    body, roof = [("#9e9e9e", [(70, 120), (90, 88), (160, 88), (184, 120)]),
                  ("#1e88e5", [(64, 122), (96, 84), (168, 84), (196, 122)]),
                  ("#e53935", [(80, 124), (120, 96), (176, 96), (212, 124)]),
                  ("#212121", [(40, 122), (60, 90), (206, 90), (222, 122)])][kind - 1]
    length = 212 if kind == 4 else 196
    left = (256 - length) // 2
    p.polygon(roof, hexcolor(body))
    # windows
    xs = [pt[0] for pt in roof]
    p.polygon([(xs[0] + 12, 120), (xs[1] + 6, 94), (xs[2] - 6, 94), (xs[3] - 12, 120)],
              hexcolor("#b3e5fc", 230))
    p.rect(left, 118, length, 48, hexcolor(body), radius=14)
    p.rect(left + 6, 140, length - 12, 4, hexcolor("#000000", 60))
    p.rect(left + length - 14, 128, 10, 10, hexcolor("#fff59d"))
    p.rect(left + 4, 128, 8, 10, hexcolor("#ef5350"))
    for wx in (left + 40, left + length - 40):
        p.circle(wx, 168, 22, hexcolor("#212121"))
        p.circle(wx, 168, 10, hexcolor("#bdbdbd"))
    return p


# --- coin ----------------------------------------------------------------------------------

def coin():
    p = Picture()
    p.circle(128, 128, 110, hexcolor("#c98b0b"))
    p.circle(128, 128, 96, hexcolor("#f7b32b"))
    p.ring(128, 128, 88, 82, hexcolor("#d99a14"))
    # a bold "B" with two strokes through it
    ink = hexcolor("#fff3d1")
    p.rect(110, 58, 10, 22, ink)
    p.rect(132, 58, 10, 22, ink)
    p.rect(110, 176, 10, 22, ink)
    p.rect(132, 176, 10, 22, ink)
    p.rect(92, 76, 26, 104, ink)
    p.circle(140, 103, 28, ink)
    p.circle(144, 152, 30, ink)
    p.rect(118, 75, 22, 56, ink)
    p.rect(118, 122, 26, 60, ink)
    p.rect(118, 94, 18, 18, hexcolor("#f7b32b"))
    p.circle(140, 103, 10, hexcolor("#f7b32b"))
    p.rect(118, 140, 22, 24, hexcolor("#f7b32b"))
    p.circle(144, 152, 12, hexcolor("#f7b32b"))
    return p


# --- icon: the window's and the desktop entry's -----------------------------------------------

ICON_SIZES = [16, 24, 32, 48, 64, 128, 256]

def icon():
    """A tile with a mining tower and a coin in front: reads at 16 pixels as at 256."""
    p = Picture()
    p.rect(8, 8, 240, 240, hexcolor("#1a2438"), radius=44)
    p.rect(24, 24, 208, 208, hexcolor("#24324f"), radius=32)
    # the tower, its light and two fans
    p.rect(70, 40, 96, 150, hexcolor("#15171c"), radius=10)
    p.rect(80, 50, 76, 130, hexcolor("#23262e"), radius=6)
    p.circle(118, 66, 8, hexcolor("#40f0ff"))
    for cy in (104, 146):
        p.ring(118, cy, 20, 14, hexcolor("#40f0ff", 210))
        p.circle(118, cy, 6, hexcolor("#555555"))
    # the coin, over the tower's corner
    p.circle(168, 170, 58, hexcolor("#c98b0b"))
    p.circle(168, 170, 50, hexcolor("#f7b32b"))
    ink = hexcolor("#fff3d1")
    p.rect(150, 140, 14, 62, ink)
    p.circle(174, 155, 17, ink)
    p.circle(176, 186, 18, ink)
    p.rect(162, 138, 14, 64, ink)
    p.circle(172, 155, 6, hexcolor("#f7b32b"))
    p.circle(174, 186, 7, hexcolor("#f7b32b"))
    p.rect(158, 132, 5, 10, ink)
    p.rect(168, 132, 5, 10, ink)
    p.rect(158, 198, 5, 10, ink)
    p.rect(168, 198, 5, 10, ink)
    return p


# --- avatars and backgrounds of the friends screens: one for each value "0" to "5" ---------

AVATAR_SKIN = ["#f1c27d", "#e0ac69", "#c68642", "#8d5524", "#ffdbac", "#d7a27a"]
AVATAR_RING = ["#1e6fd9", "#2e7d32", "#e53935", "#8e24aa", "#ff8f00", "#00897b"]


def avatar(k):
    """A round portrait: a coloured ring, a face, and a hair, hat or headset of its own."""
    p = Picture()
    p.circle(128, 128, 124, hexcolor(AVATAR_RING[k]))
    p.circle(128, 128, 108, hexcolor("#1c2740"))
    skin = hexcolor(AVATAR_SKIN[k])
    p.rect(58, 196, 140, 60, hexcolor(AVATAR_RING[k], 230), radius=28)  # shoulders
    p.circle(128, 120, 58, skin)
    hair = hexcolor(["#3e2723", "#212121", "#f9a825", "#6d4c41", "#b71c1c", "#424242"][k])
    if k == 0:  # short hair
        p.rect(72, 62, 112, 34, hair, radius=16)
    elif k == 1:  # a cap with a peak
        p.rect(70, 58, 116, 40, hexcolor("#1565c0"), radius=18)
        p.rect(126, 88, 76, 12, hexcolor("#0d47a1"), radius=6)
    elif k == 2:  # long hair down the sides
        p.rect(66, 64, 124, 30, hair, radius=14)
        p.rect(64, 80, 22, 90, hair, radius=10)
        p.rect(170, 80, 22, 90, hair, radius=10)
    elif k == 3:  # a headset
        p.ring(128, 118, 68, 60, hexcolor("#263238"))
        p.rect(58, 110, 20, 40, hexcolor("#37474f"), radius=8)
        p.rect(178, 110, 20, 40, hexcolor("#37474f"), radius=8)
    elif k == 4:  # curls
        for x in range(78, 190, 22):
            p.circle(x, 72, 16, hair)
    else:  # a beanie with a bobble
        p.rect(70, 60, 116, 36, hexcolor("#6a1b9a"), radius=16)
        p.circle(128, 54, 12, hexcolor("#ce93d8"))
    # eyes, with glasses on the odd ones
    for x in (106, 150):
        p.circle(x, 124, 7, hexcolor("#212121"))
        if k % 2 == 1:
            p.ring(x, 124, 16, 12, hexcolor("#212121"))
    p.rect(114, 152, 28, 7, hexcolor("#8d3b2f"), radius=3)  # mouth
    return p


BACK_COLORS = [("#1e6fd9", "#5e9ef0"), ("#2e7d32", "#66bb6a"), ("#b71c1c", "#ef5350"),
               ("#4a148c", "#9c4dcc"), ("#e65100", "#ffb74d"), ("#004d40", "#4db6ac")]


def background(k):
    """A patterned banner behind a friend's row: stripes, dots, checks, waves, diamonds or rays."""
    p = Picture()
    base, light = hexcolor(BACK_COLORS[k][0]), hexcolor(BACK_COLORS[k][1], 150)
    p.rect(0, 0, 256, 256, base)
    if k == 0:  # diagonal stripes
        for i in range(-256, 256, 48):
            p.polygon([(i, 256), (i + 24, 256), (i + 280, 0), (i + 256, 0)], light)
    elif k == 1:  # dots
        for y in range(16, 256, 40):
            for x in range(16 + (y // 40 % 2) * 20, 256, 40):
                p.circle(x, y, 9, light)
    elif k == 2:  # checks
        for y in range(0, 256, 32):
            for x in range(((y // 32) % 2) * 32, 256, 64):
                p.rect(x, y, 32, 32, light)
    elif k == 3:  # rings
        for r in range(40, 200, 36):
            p.ring(128, 128, r, r - 14, light)
    elif k == 4:  # diamonds
        for y in range(0, 288, 48):
            for x in range(((y // 48) % 2) * 24, 288, 48):
                p.polygon([(x, y - 20), (x + 20, y), (x, y + 20), (x - 20, y)], light)
    else:  # rays from a corner
        for i in range(0, 9):
            a0, a1 = i * math.pi / 18, (i + 0.5) * math.pi / 18
            p.polygon([(0, 256), (400 * math.cos(a0), 256 - 400 * math.sin(a0)),
                       (400 * math.cos(a1), 256 - 400 * math.sin(a1))], light)
    return p


# --- company logos ---------------------------------------------------------------------------

def logo(kind):
    p = Picture()
    back, ink = [("#1e6fd9", "#ffffff"), ("#2e7d32", "#ffe082"), ("#6a1b9a", "#f8bbd0"),
                 ("#e65100", "#fff3e0"), ("#263238", "#ffd54f")][kind - 1]
    p.rect(16, 16, 224, 224, hexcolor(back), radius=48)
    p.ring(128, 128, 100, 92, hexcolor(ink, 90))
    if kind == 1:  # a gear
        for i in range(8):
            a = i * math.pi / 4
            cx, cy = 128 + 62 * math.cos(a), 128 + 62 * math.sin(a)
            p.circle(cx, cy, 18, hexcolor(ink))
        p.circle(128, 128, 62, hexcolor(ink))
        p.circle(128, 128, 26, hexcolor(back))
    elif kind == 2:  # a diamond
        p.polygon([(128, 46), (206, 112), (128, 212), (50, 112)], hexcolor(ink))
        p.polygon([(128, 46), (160, 112), (128, 212), (96, 112)], hexcolor("#ffffff", 120))
        p.rect(50, 108, 156, 8, hexcolor(back, 120))
    elif kind == 3:  # a chip
        p.rect(72, 72, 112, 112, hexcolor(ink), radius=10)
        p.rect(96, 96, 64, 64, hexcolor(back), radius=6)
        for i in range(5):
            for x, y, w, h in ((82 + i * 20, 48, 8, 24), (82 + i * 20, 184, 8, 24),
                               (48, 82 + i * 20, 24, 8), (184, 82 + i * 20, 24, 8)):
                p.rect(x, y, w, h, hexcolor(ink))
    elif kind == 4:  # a rocket
        p.polygon([(128, 40), (158, 96), (158, 178), (98, 178), (98, 96)], hexcolor(ink))
        p.circle(128, 112, 16, hexcolor(back))
        p.polygon([(98, 140), (70, 196), (98, 178)], hexcolor("#ffab40"))
        p.polygon([(158, 140), (186, 196), (158, 178)], hexcolor("#ffab40"))
        p.polygon([(110, 178), (128, 220), (146, 178)], hexcolor("#ffd740"))
    else:  # a crown
        p.polygon([(54, 182), (54, 88), (92, 132), (128, 70), (164, 132), (202, 88), (202, 182)],
                  hexcolor(ink))
        for x in (54, 128, 202):
            p.circle(x, 84 if x != 128 else 66, 12, hexcolor(ink))
        p.rect(54, 160, 148, 22, hexcolor("#ffb300"))
        p.circle(128, 136, 12, hexcolor("#e53935"))
    return p


# --- the flying game: the figure and the two ends of a pipe pair ----------------------------

def figure():
    p = Picture()
    p.circle(128, 136, 92, hexcolor("#ffca28"))
    p.circle(116, 150, 80, hexcolor("#ffd54f"))
    p.polygon([(40, 138), (100, 118), (96, 176), (46, 170)], hexcolor("#ffa000"))  # wing
    p.circle(164, 104, 30, hexcolor("#ffffff"))
    p.circle(174, 104, 13, hexcolor("#212121"))
    p.circle(178, 98, 4, hexcolor("#ffffff"))
    p.polygon([(196, 128), (250, 142), (196, 162)], hexcolor("#ff7043"))  # beak
    p.rect(160, 176, 50, 10, hexcolor("#e57373", 160), radius=5)
    return p


def pipe(rim_at_top):
    p = Picture(64, 256)
    body, light, dark = hexcolor("#43a047"), hexcolor("#81c784"), hexcolor("#2e7d32")
    top = 24 if rim_at_top else 0
    p.rect(6, top, 52, 232, body)
    p.rect(12, top, 10, 232, light)
    p.rect(46, top, 8, 232, dark)
    rim_y = 0 if rim_at_top else 232
    p.rect(0, rim_y, 64, 24, dark, radius=4)
    p.rect(4, rim_y + 4, 56, 16, body, radius=3)
    p.rect(8, rim_y + 6, 12, 12, light)
    return p


# --- the tap-sequence game: a cell and its five lit colours ---------------------------------

CELL_COLOURS = {"g": "#43a047", "b": "#1e88e5", "o": "#fb8c00", "p": "#ec407a", "pu": "#8e24aa"}


def cell(colour=None):
    p = Picture(128)
    if colour is None:
        p.rect(6, 6, 116, 116, hexcolor("#24324f"), radius=18)
        p.rect(14, 14, 100, 100, hexcolor("#1c2740"), radius=14)
        return p
    lit = hexcolor(CELL_COLOURS[colour])
    p.rect(0, 0, 128, 128, hexcolor(CELL_COLOURS[colour], 90), radius=22)
    p.rect(6, 6, 116, 116, lit, radius=18)
    p.rect(18, 16, 92, 26, hexcolor("#ffffff", 70), radius=12)
    return p


# --- the virus battle: the player's virus and the enemy's shield ----------------------------

def virus():
    p = Picture()
    green = hexcolor("#76ff03")
    for i in range(10):
        a = i * math.pi / 5
        p.rect(128 + 88 * math.cos(a) - 9, 128 + 88 * math.sin(a) - 9, 18, 18, green, radius=9)
        p.polygon([(128 + 40 * math.cos(a - 0.12), 128 + 40 * math.sin(a - 0.12)),
                   (128 + 86 * math.cos(a), 128 + 86 * math.sin(a)),
                   (128 + 40 * math.cos(a + 0.12), 128 + 40 * math.sin(a + 0.12))], green)
    p.circle(128, 128, 64, hexcolor("#33691e"))
    p.circle(128, 128, 56, green)
    for cx, cy in ((106, 112), (150, 112)):
        p.circle(cx, cy, 12, hexcolor("#1b1b1b"))
    p.rect(100, 146, 56, 10, hexcolor("#1b1b1b"), radius=5)
    return p


def antivirus():
    p = Picture()
    p.polygon([(128, 24), (220, 60), (206, 160), (128, 232), (50, 160), (36, 60)],
              hexcolor("#1565c0"))
    p.polygon([(128, 44), (200, 72), (188, 154), (128, 210), (68, 154), (56, 72)],
              hexcolor("#42a5f5"))
    p.polygon([(86, 126), (112, 152), (170, 94), (182, 108), (112, 178), (74, 140)],
              hexcolor("#ffffff"))
    return p


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "images")
    os.makedirs(out, exist_ok=True)
    pictures = {f"pc{i}": pc(i) for i in range(1, 6)}
    pictures.update({f"house{i}": house(i) for i in range(1, 6)})
    pictures.update({f"car{i}": car(i) for i in range(1, 5)})
    pictures["coin"] = coin()
    pictures["icon"] = icon()
    pictures.update({f"avatar{i}": avatar(i) for i in range(6)})
    pictures.update({f"background{i}": background(i) for i in range(6)})
    pictures.update({f"logo{i}": logo(i) for i in range(1, 6)})
    pictures["figure"] = figure()
    pictures["pipe_top"] = pipe(rim_at_top=False)
    pictures["pipe_bottom"] = pipe(rim_at_top=True)
    pictures["cell"] = cell()
    pictures.update({f"cell_{c}": cell(c) for c in CELL_COLOURS})
    pictures["virus"] = virus()
    pictures["antivirus"] = antivirus()
    for name, picture in pictures.items():
        picture.save(os.path.join(out, name + ".png"))
        print(name)
    # The desktop entry's icon in the sizes desktops look up (hicolor), beside the pictures.
    icons = os.path.join(out, "..", "icons", "hicolor")
    for size in ICON_SIZES:
        folder = os.path.join(icons, f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        pictures["icon"].save(os.path.join(folder, "homerig.png"), scale=size / SIZE)
        print(f"icon {size}x{size}")
    # The browser game's icons for the home screen (its web app manifest): the same tile at the
    # two sizes every browser asks for.
    web = os.path.join(here, "..", "assets", "web") if len(sys.argv) <= 1 else out
    os.makedirs(web, exist_ok=True)
    for size in (192, 512):
        icon().save(os.path.join(web, f"icon-{size}.png"), scale=size / SIZE)
        print(f"icon-{size}")


if __name__ == "__main__":
    main()
