#!/usr/bin/env python3
"""Draws the game's sprites as SVG files under assets/Img/.

Run from anywhere: python3 tools/gen_art.py. Only the standard library is used.
The SVGs keep to what SDL2_image's rasteriser reads: plain shapes and paths, gradients with
gradientUnits="userSpaceOnUse" defined before the shapes that use them, no text, no filters.
"""
import colorsys
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Img")

# Colour groups 1..9 of the blocks, their skin names and the inner mark that tells them
# apart without relying on colour.
BLOCKS = [
    ("Block_Red", "fc1a1c", "circle"),
    ("Block_Blue", "1fa5e6", "diamond"),
    ("Block_LightGreen", "baf283", "triangle"),
    ("Block_Orange", "ffb288", "square"),
    ("Block_Pink", "ffcafa", "heart"),
    ("Block_Purple", "eb4cff", "plus"),
    ("Block_Navy", "545bd6", "ring"),
    ("Block_Green", "6df652", "hexagon"),
    ("Block_Yellow", "f6df3a", "star"),
]


def rgb(hexcode):
    return tuple(int(hexcode[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def hexc(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(v * 255))) for v in c)


def shade(hexcode, light):
    """Lighter (light > 0) or darker (light < 0) version of a colour, keeping its hue."""
    h, l, s = colorsys.rgb_to_hls(*rgb(hexcode))
    l = max(0.0, min(1.0, l + light))
    return hexc(colorsys.hls_to_rgb(h, l, s))


def grey(hexcode, light=0.0):
    r, g, b = rgb(hexcode)
    y = 0.3 * r + 0.59 * g + 0.11 * b
    y = 0.35 + y * 0.4 + light
    return hexc((y, y, y * 1.02))


def svg(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s</svg>\n'
            % (w, h, w, h, body))


def vgrad(gid, y1, y2, stops):
    s = "".join('<stop offset="%s" stop-color="%s"/>' % (o, c) for o, c in stops)
    return ('<defs><linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="0" y1="%g" x2="0" y2="%g">%s'
            '</linearGradient></defs>\n' % (gid, y1, y2, s))


def rgrad(gid, cx, cy, r, stops):
    s = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (o, c, a) for o, c, a in stops)
    return ('<defs><radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%g" cy="%g" r="%g">%s'
            '</radialGradient></defs>\n' % (gid, cx, cy, r, s))


def write(rel, content):
    path = os.path.join(ROOT, rel + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(content)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append("%.2f,%.2f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return " ".join(pts)


def polygon_points(cx, cy, r, n, rot=-90):
    return " ".join("%.2f,%.2f" % (cx + r * math.cos(math.radians(rot + i * 360.0 / n)),
                                   cy + r * math.sin(math.radians(rot + i * 360.0 / n))) for i in range(n))


def mark(kind, fill):
    """The inner mark of a block skin, centred in a 128 x 128 block."""
    a = 'fill="%s" fill-opacity="0.55"' % fill
    if kind == "circle":
        return '<circle cx="64" cy="66" r="17" %s/>\n' % a
    if kind == "diamond":
        return '<polygon points="64,44 86,66 64,88 42,66" %s/>\n' % a
    if kind == "triangle":
        return '<polygon points="64,45 87,84 41,84" %s/>\n' % a
    if kind == "square":
        return '<rect x="47" y="49" width="34" height="34" rx="4" %s/>\n' % a
    if kind == "heart":
        return ('<path d="M64 88 C40 72 40 50 54 48 C60 47 63 52 64 55 C65 52 68 47 74 48 C88 50 88 72 64 88 Z" %s/>\n'
                % a)
    if kind == "plus":
        return '<path d="M56 44 H72 V58 H86 V74 H72 V88 H56 V74 H42 V58 H56 Z" %s/>\n' % a
    if kind == "ring":
        return ('<circle cx="64" cy="66" r="19" fill="none" stroke="%s" stroke-opacity="0.6" stroke-width="8"/>\n'
                % fill)
    if kind == "hexagon":
        return '<polygon points="%s" %s/>\n' % (polygon_points(64, 66, 21, 6, rot=0), a)
    if kind == "star":
        return '<polygon points="%s" %s/>\n' % (star_points(64, 67, 23, 10), a)
    raise ValueError(kind)


def block_skin(base, kind, gid="g"):
    body = vgrad(gid, 4, 124, [("0%", shade(base, 0.12)), ("55%", "#" + base), ("100%", shade(base, -0.16))])
    body += '<rect x="4" y="6" width="120" height="120" rx="20" fill="%s"/>\n' % shade(base, -0.28)
    body += '<rect x="4" y="2" width="120" height="118" rx="20" fill="url(#%s)"/>\n' % gid
    body += '<rect x="14" y="9" width="100" height="26" rx="13" fill="#ffffff" fill-opacity="0.35"/>\n'
    if kind:
        # White reads on the strong colours; the pale ones get a deeper tone of their own.
        _, light, _ = colorsys.rgb_to_hls(*rgb(base))
        body += mark(kind, "#ffffff" if light < 0.7 else shade(base, -0.45))
    return svg(128, 128, body)


def bomb_skin():
    body = vgrad("g", 4, 124, [("0%", "#5b6270"), ("100%", "#262a33")])
    body += '<rect x="4" y="6" width="120" height="120" rx="20" fill="#15171c"/>\n'
    body += '<rect x="4" y="2" width="120" height="118" rx="20" fill="url(#g)"/>\n'
    body += '<circle cx="62" cy="70" r="34" fill="#101217"/>\n'
    body += '<circle cx="52" cy="60" r="10" fill="#ffffff" fill-opacity="0.25"/>\n'
    body += '<rect x="70" y="28" width="18" height="16" rx="3" fill="#8a93a3" transform="rotate(35 79 36)"/>\n'
    body += '<path d="M86 30 Q96 16 108 22" fill="none" stroke="#c9a46b" stroke-width="5" stroke-linecap="round"/>\n'
    body += '<polygon points="%s" fill="#ffd23f"/>\n' % star_points(109, 20, 13, 5, 8)
    body += '<circle cx="109" cy="20" r="4" fill="#ff6b2d"/>\n'
    return svg(128, 128, body)


def animal_block_skin():
    body = vgrad("g", 4, 124, [("0%", "#fff7e0"), ("100%", "#ffd98a")])
    body += '<rect x="4" y="6" width="120" height="120" rx="20" fill="#d69a2e"/>\n'
    body += '<rect x="4" y="2" width="120" height="118" rx="20" fill="url(#g)"/>\n'
    body += '<rect x="12" y="10" width="104" height="102" rx="14" fill="none" stroke="#ffffff" stroke-width="4" stroke-opacity="0.8"/>\n'
    for cx, cy in ((64, 80), (40, 52), (56, 40), (72, 40), (88, 52)):
        r = 16 if cy == 80 else 8
        body += '<circle cx="%d" cy="%d" r="%d" fill="#e8a93a" fill-opacity="0.45"/>\n' % (cx, cy, r)
    return svg(128, 128, body)


# --- animals -------------------------------------------------------------------------------
# Each animal is a list of shapes on a 256 x 256 badge; colours pass through `c` so the same
# drawing gives the collected look and the locked (grey) look.

def eyes(c, y=128, dx=30, r=11, white=True):
    s = ""
    for x in (128 - dx, 128 + dx):
        s += '<circle cx="%d" cy="%d" r="%d" fill="%s"/>\n' % (x, y, r, c("2b2230"))
        if white:
            s += '<circle cx="%d" cy="%d" r="%d" fill="#ffffff"/>\n' % (x + 3, y - 4, max(2, r // 3))
    return s


def cheeks(c, y=152, dx=52):
    return "".join('<ellipse cx="%d" cy="%d" rx="13" ry="8" fill="%s" fill-opacity="0.6"/>\n' % (x, y, c("ff8fa3"))
                   for x in (128 - dx, 128 + dx))


def smile(c, y=160):
    return ('<path d="M112 %d Q120 %d 128 %d Q136 %d 144 %d" fill="none" stroke="%s" stroke-width="5" '
            'stroke-linecap="round"/>\n' % (y, y + 10, y, y + 10, y, c("2b2230")))


def chick(c):
    s = '<circle cx="128" cy="140" r="78" fill="%s"/>\n' % c("ffd93b")
    s += '<path d="M118 64 Q128 38 134 62 Q144 44 144 70 Z" fill="%s"/>\n' % c("ffc21a")
    s += eyes(c, 128, 30)
    s += '<polygon points="112,150 144,150 128,170" fill="%s"/>\n' % c("ff9a1f")
    return s + cheeks(c, 156, 54)


def bunny(c):
    s = ""
    for x in (96, 160):
        s += '<ellipse cx="%d" cy="62" rx="22" ry="56" fill="%s"/>\n' % (x, c("f4f0f5"))
        s += '<ellipse cx="%d" cy="66" rx="10" ry="40" fill="%s"/>\n' % (x, c("ffb3c7"))
    s += '<circle cx="128" cy="150" r="72" fill="%s"/>\n' % c("f4f0f5")
    s += eyes(c, 140, 28)
    s += '<ellipse cx="128" cy="162" rx="9" ry="6" fill="%s"/>\n' % c("ff7f9e")
    return s + smile(c, 172) + cheeks(c, 166, 50)


def puppy(c):
    s = '<circle cx="128" cy="140" r="74" fill="%s"/>\n' % c("e0b07a")
    for x, rot in ((62, 20), (194, -20)):
        s += '<ellipse cx="%d" cy="130" rx="26" ry="52" fill="%s" transform="rotate(%d %d 130)"/>\n' % (x, c("8a5a34"), rot, x)
    s += '<ellipse cx="160" cy="120" rx="24" ry="20" fill="%s"/>\n' % c("f5dcc0")
    s += eyes(c, 128, 30)
    s += '<ellipse cx="128" cy="158" rx="30" ry="22" fill="%s"/>\n' % c("f5dcc0")
    s += '<ellipse cx="128" cy="152" rx="11" ry="8" fill="%s"/>\n' % c("2b2230")
    return s + smile(c, 168)


def kitten(c):
    s = ""
    for pts in ("60,110 72,40 118,80", "196,110 184,40 138,80"):
        s += '<polygon points="%s" fill="%s"/>\n' % (pts, c("a9adb8"))
    for pts in ("70,96 78,56 104,80", "186,96 178,56 152,80"):
        s += '<polygon points="%s" fill="%s"/>\n' % (pts, c("ffb3c7"))
    s += '<circle cx="128" cy="146" r="72" fill="%s"/>\n' % c("a9adb8")
    s += eyes(c, 138, 30)
    s += '<polygon points="120,156 136,156 128,164" fill="%s"/>\n' % c("ff7f9e")
    for y, d in ((156, -6), (166, 4)):
        s += ('<path d="M92 %d L56 %d M164 %d L200 %d" stroke="%s" stroke-width="3" stroke-linecap="round"/>\n'
              % (y, y + d, y, y + d, c("5a5e68")))
    return s + smile(c, 170)


def penguin(c):
    s = '<ellipse cx="128" cy="140" rx="80" ry="84" fill="%s"/>\n' % c("2f3a56")
    s += '<path d="M128 96 C86 80 70 130 84 170 C96 200 160 200 172 170 C186 130 170 80 128 96 Z" fill="%s"/>\n' % c("f7f7fb")
    s += eyes(c, 132, 26)
    s += '<polygon points="114,150 142,150 128,166" fill="%s"/>\n' % c("ffae2b")
    return s + cheeks(c, 160, 44)


def fox(c):
    s = ""
    for pts in ("52,120 66,40 116,84", "204,120 190,40 140,84"):
        s += '<polygon points="%s" fill="%s"/>\n' % (pts, c("f2832f"))
    s += '<path d="M48 116 Q128 70 208 116 Q196 200 128 214 Q60 200 48 116 Z" fill="%s"/>\n' % c("f2832f")
    s += '<path d="M70 150 Q100 148 128 214 Q156 148 186 150 Q170 200 128 214 Q86 200 70 150 Z" fill="%s"/>\n' % c("fff3e6")
    s += eyes(c, 136, 34)
    s += '<ellipse cx="128" cy="190" rx="10" ry="7" fill="%s"/>\n' % c("2b2230")
    return s


def panda(c):
    s = ""
    for x in (70, 186):
        s += '<circle cx="%d" cy="74" r="26" fill="%s"/>\n' % (x, c("2b2b33"))
    s += '<circle cx="128" cy="140" r="80" fill="%s"/>\n' % c("fbfbfd")
    for x, rot in ((96, -25), (160, 25)):
        s += '<ellipse cx="%d" cy="130" rx="20" ry="26" fill="%s" transform="rotate(%d %d 130)"/>\n' % (x, c("2b2b33"), rot, x)
        s += '<circle cx="%d" cy="128" r="7" fill="#ffffff"/>\n' % x
    s += '<ellipse cx="128" cy="160" rx="12" ry="8" fill="%s"/>\n' % c("2b2b33")
    return s + smile(c, 172) + cheeks(c, 168, 56)


def koala(c):
    s = ""
    for x in (60, 196):
        s += '<circle cx="%d" cy="96" r="40" fill="%s"/>\n' % (x, c("9aa1ad"))
        s += '<circle cx="%d" cy="98" r="24" fill="%s"/>\n' % (x, c("f0d7e0"))
    s += '<circle cx="128" cy="144" r="74" fill="%s"/>\n' % c("9aa1ad")
    s += eyes(c, 132, 32, 10)
    s += '<ellipse cx="128" cy="160" rx="18" ry="24" fill="%s"/>\n' % c("3b3440")
    return s + cheeks(c, 168, 50)


def bear(c):
    s = ""
    for x in (66, 190):
        s += '<circle cx="%d" cy="76" r="28" fill="%s"/>\n' % (x, c("9b6a43"))
        s += '<circle cx="%d" cy="78" r="14" fill="%s"/>\n' % (x, c("d9a978"))
    s += '<circle cx="128" cy="142" r="78" fill="%s"/>\n' % c("9b6a43")
    s += '<ellipse cx="128" cy="166" rx="36" ry="28" fill="%s"/>\n' % c("d9a978")
    s += eyes(c, 130, 32)
    s += '<ellipse cx="128" cy="156" rx="13" ry="9" fill="%s"/>\n' % c("2b2230")
    return s + smile(c, 174)


def owl(c):
    s = '<polygon points="56,70 90,96 70,108" fill="%s"/>\n' % c("7a5a9e")
    s += '<polygon points="200,70 166,96 186,108" fill="%s"/>\n' % c("7a5a9e")
    s += '<ellipse cx="128" cy="144" rx="78" ry="82" fill="%s"/>\n' % c("7a5a9e")
    s += '<ellipse cx="128" cy="176" rx="44" ry="40" fill="%s"/>\n' % c("d8c6ee")
    for x in (94, 162):
        s += '<circle cx="%d" cy="122" r="30" fill="#ffffff"/>\n' % x
        s += '<circle cx="%d" cy="122" r="30" fill="none" stroke="%s" stroke-width="6"/>\n' % (x, c("f2c14e"))
    s += eyes(c, 122, 34, 13)
    s += '<polygon points="118,142 138,142 128,162" fill="%s"/>\n' % c("f2a03a")
    return s


def frog(c):
    s = ""
    for x in (82, 174):
        s += '<circle cx="%d" cy="86" r="34" fill="%s"/>\n' % (x, c("5fcf5a"))
        s += '<circle cx="%d" cy="86" r="22" fill="#ffffff"/>\n' % x
    s += '<ellipse cx="128" cy="152" rx="90" ry="66" fill="%s"/>\n' % c("5fcf5a")
    for x in (82, 174):
        s += '<circle cx="%d" cy="88" r="11" fill="%s"/>\n' % (x, c("2b2230"))
    s += ('<path d="M84 160 Q128 196 172 160" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round"/>\n'
          % c("2e7d32"))
    return s + cheeks(c, 150, 66)


def lion(c):
    s = '<polygon points="%s" fill="%s"/>\n' % (star_points(128, 136, 112, 86, 12, rot=-90), c("d97a26"))
    s += '<circle cx="128" cy="136" r="90" fill="%s"/>\n' % c("e58f2f")
    for x in (76, 180):
        s += '<circle cx="%d" cy="76" r="18" fill="%s"/>\n' % (x, c("f7c55a"))
    s += '<circle cx="128" cy="140" r="68" fill="%s"/>\n' % c("f7c55a")
    s += eyes(c, 128, 28)
    s += '<ellipse cx="128" cy="164" rx="28" ry="20" fill="%s"/>\n' % c("fde3a0")
    s += '<polygon points="116,152 140,152 128,164" fill="%s"/>\n' % c("7a3e1a")
    return s + smile(c, 174)


ANIMALS = [chick, bunny, puppy, kitten, penguin, fox, panda, koala, bear, owl, frog, lion]
BADGE_COLOURS = ["fff1b8", "e7f0ff", "ffe8d0", "eceef5", "dcecff", "ffe2cc",
                 "e9f7e4", "eef0f4", "f5e6d6", "efe6fa", "e2f7df", "fff0d6"]


def animal_icon(index, enabled):
    draw = ANIMALS[index]
    if enabled:
        c = lambda h: "#" + h
        bg = "#" + BADGE_COLOURS[index]
        rim = shade(BADGE_COLOURS[index], -0.25)
    else:
        c = lambda h: grey(h)
        bg = "#d5d7dc"
        rim = "#9a9ea8"
    body = '<circle cx="128" cy="128" r="124" fill="%s"/>\n' % rim
    body += '<circle cx="128" cy="128" r="114" fill="%s"/>\n' % bg
    body += draw(c)
    if not enabled:
        body += '<circle cx="128" cy="128" r="114" fill="#ffffff" fill-opacity="0.35"/>\n'
        # A small padlock in the corner.
        body += '<rect x="178" y="186" width="44" height="36" rx="8" fill="#6b7080"/>\n'
        body += ('<path d="M186 188 V176 Q200 156 214 176 V188" fill="none" stroke="#6b7080" stroke-width="7"/>\n')
        body += '<circle cx="200" cy="203" r="5" fill="#d5d7dc"/>\n'
    return svg(256, 256, body)


# --- items ---------------------------------------------------------------------------------

def item_base(top, bottom, gid="g"):
    s = vgrad(gid, 8, 248, [("0%", "#" + top), ("100%", "#" + bottom)])
    s += '<circle cx="128" cy="132" r="118" fill="%s"/>\n' % shade(bottom, -0.2)
    s += '<circle cx="128" cy="124" r="118" fill="url(#%s)"/>\n' % gid
    s += '<ellipse cx="128" cy="56" rx="76" ry="30" fill="#ffffff" fill-opacity="0.25"/>\n'
    return s


def item_rotate():
    s = item_base("7fd3ff", "1f86d6")
    s += ('<path d="M128 60 A66 66 0 1 1 62 126" fill="none" stroke="#ffffff" stroke-width="22" '
          'stroke-linecap="round"/>\n')
    s += '<polygon points="128,28 168,62 128,96" fill="#ffffff"/>\n'
    return svg(256, 256, s)


def item_regen():
    s = item_base("9cf08a", "2fae48")
    for rot in (0, 180):
        s += ('<g transform="rotate(%d 128 128)"><path d="M70 112 A62 62 0 0 1 180 90" fill="none" stroke="#ffffff" '
              'stroke-width="20" stroke-linecap="round"/><polygon points="196,56 204,112 152,100" fill="#ffffff"/></g>\n'
              % rot)
    return svg(256, 256, s)


def item_spare():
    s = item_base("ffd27a", "f08a1c")
    s += '<rect x="64" y="96" width="128" height="96" rx="16" fill="#ffffff"/>\n'
    s += '<path d="M88 98 V78 Q128 30 168 78 V98" fill="none" stroke="#ffffff" stroke-width="18"/>\n'
    s += '<rect x="100" y="120" width="24" height="24" rx="5" fill="#f08a1c"/>\n'
    s += '<rect x="132" y="120" width="24" height="24" rx="5" fill="#f08a1c"/>\n'
    s += '<rect x="100" y="152" width="24" height="24" rx="5" fill="#f08a1c"/>\n'
    return svg(256, 256, s)


# --- panels, buttons, bars, badges, particles ------------------------------------------------

def background():
    s = vgrad("g", 0, 2340, [("0%", "#3b3f8f"), ("55%", "#2a2d6e"), ("100%", "#1b1d4a")])
    s += '<rect x="0" y="0" width="1080" height="2340" fill="url(#g)"/>\n'
    for i, (x, y, r) in enumerate(((140, 260, 90), (930, 420, 140), (220, 1850, 160), (880, 2080, 110),
                                   (540, 120, 60), (60, 1200, 70), (1020, 1380, 90))):
        s += '<circle cx="%d" cy="%d" r="%d" fill="#ffffff" fill-opacity="%.2f"/>\n' % (x, y, r, 0.04 + 0.01 * (i % 3))
    return svg(1080, 2340, s)


def board_panel():
    s = '<rect x="0" y="8" width="1000" height="1000" rx="44" fill="#12143a"/>\n'
    s += '<rect x="0" y="0" width="1000" height="1000" rx="44" fill="#1e2158"/>\n'
    for y in range(10):
        for x in range(10):
            s += ('<rect x="%d" y="%d" width="92" height="92" rx="14" fill="#2b2f74"/>\n'
                  % (24 + x * 96, 24 + y * 96))
    return svg(1000, 1008, s)


def board_cell():
    return svg(128, 128, '<rect x="4" y="4" width="120" height="120" rx="20" fill="#2b2f74"/>\n'
                         '<rect x="4" y="4" width="120" height="120" rx="20" fill="none" stroke="#3a3f8f" stroke-width="4"/>\n')


def button(top, bottom, w=480, h=160):
    s = vgrad("g", 0, h, [("0%", "#" + top), ("100%", "#" + bottom)])
    s += '<rect x="0" y="12" width="%d" height="%d" rx="%d" fill="%s"/>\n' % (w, h - 12, (h - 12) // 2, shade(bottom, -0.2))
    s += '<rect x="0" y="0" width="%d" height="%d" rx="%d" fill="url(#g)"/>\n' % (w, h - 12, (h - 12) // 2)
    s += '<rect x="%d" y="10" width="%d" height="%d" rx="%d" fill="#ffffff" fill-opacity="0.25"/>\n' % (
        h // 3, w - 2 * (h // 3), (h - 12) // 3, (h - 12) // 6)
    return svg(w, h, s)


def round_button(top, bottom, icon):
    s = vgrad("g", 0, 160, [("0%", "#" + top), ("100%", "#" + bottom)])
    s += '<circle cx="80" cy="86" r="74" fill="%s"/>\n' % shade(bottom, -0.2)
    s += '<circle cx="80" cy="78" r="74" fill="url(#g)"/>\n'
    s += icon
    return svg(160, 160, s)


ICONS = {
    "Pause": '<rect x="56" y="48" width="18" height="60" rx="6" fill="#ffffff"/><rect x="86" y="48" width="18" height="60" rx="6" fill="#ffffff"/>\n',
    "Close": '<path d="M54 52 L106 104 M106 52 L54 104" stroke="#ffffff" stroke-width="16" stroke-linecap="round"/>\n',
    "Play": '<polygon points="62,44 118,78 62,112" fill="#ffffff"/>\n',
    # A turn of the arrow: start the game again.
    "Restart": ('<path d="M106 63 A30 30 0 1 1 80 48" fill="none" stroke="#ffffff" stroke-width="14" stroke-linecap="round"/>'
                '<polygon points="76,32 100,48 76,64" fill="#ffffff"/>\n'),
    "Option": ('<circle cx="80" cy="78" r="30" fill="none" stroke="#ffffff" stroke-width="14"/>'
               + "".join('<rect x="72" y="34" width="16" height="20" rx="4" fill="#ffffff" transform="rotate(%d 80 78)"/>' % a
                         for a in range(0, 360, 45)) + "\n"),
    "Store": '<path d="M48 64 H112 L104 112 H56 Z" fill="#ffffff"/><path d="M62 64 Q80 28 98 64" fill="none" stroke="#ffffff" stroke-width="10"/>\n',
    "Reward": '<rect x="46" y="68" width="68" height="46" rx="6" fill="#ffffff"/><rect x="40" y="52" width="80" height="20" rx="6" fill="#ffffff"/><rect x="74" y="52" width="12" height="62" fill="#f08a1c"/>\n',
    "Collection": '<circle cx="80" cy="86" r="24" fill="#ffffff"/>' + "".join(
        '<circle cx="%d" cy="%d" r="11" fill="#ffffff"/>' % p for p in ((50, 60), (68, 46), (92, 46), (110, 60))) + "\n",
    "Ranking": '<rect x="44" y="76" width="22" height="40" rx="4" fill="#ffffff"/><rect x="70" y="50" width="22" height="66" rx="4" fill="#ffffff"/><rect x="96" y="90" width="22" height="26" rx="4" fill="#ffffff"/>\n',
    "Home": '<polygon points="80,38 124,76 112,76 112,116 48,116 48,76 36,76" fill="#ffffff"/>\n',
    "Ad": '<rect x="40" y="50" width="80" height="58" rx="10" fill="#ffffff"/><polygon points="70,62 98,79 70,96" fill="#1f86d6"/>\n',
}


def popup_panel():
    s = '<rect x="0" y="16" width="900" height="1100" rx="60" fill="#c9b8a0"/>\n'
    s += '<rect x="0" y="0" width="900" height="1100" rx="60" fill="#fff8ee"/>\n'
    s += vgrad("t", 0, 170, [("0%", "#ffb44d"), ("100%", "#f28a1e")])
    s += '<path d="M0 60 A60 60 0 0 1 60 0 H840 A60 60 0 0 1 900 60 V170 H0 Z" fill="url(#t)"/>\n'
    s += '<rect x="40" y="210" width="820" height="840" rx="36" fill="#f3e9da"/>\n'
    return svg(900, 1116, s)


def toast():
    return svg(800, 160, '<rect x="0" y="0" width="800" height="160" rx="80" fill="#1b1d4a" fill-opacity="0.85"/>\n')


def badge():
    s = '<circle cx="32" cy="34" r="28" fill="#b3121a"/>\n<circle cx="32" cy="30" r="28" fill="#ff3b47"/>\n'
    s += '<rect x="28" y="12" width="8" height="24" rx="4" fill="#ffffff"/><circle cx="32" cy="46" r="5" fill="#ffffff"/>\n'
    return svg(64, 64, s)


def bar_back():
    return svg(800, 48, '<rect x="0" y="0" width="800" height="48" rx="24" fill="#12143a"/>\n'
                        '<rect x="4" y="4" width="792" height="40" rx="20" fill="#2b2f74"/>\n')


def bar_fill():
    s = vgrad("g", 0, 40, [("0%", "#9ff07f"), ("100%", "#38b84a")])
    s += '<rect x="0" y="0" width="792" height="40" rx="20" fill="url(#g)"/>\n'
    s += '<rect x="16" y="6" width="760" height="10" rx="5" fill="#ffffff" fill-opacity="0.35"/>\n'
    return svg(792, 40, s)


def item_box(top, bottom, ribbon):
    s = vgrad("g", 40, 120, [("0%", "#" + top), ("100%", "#" + bottom)])
    s += '<rect x="14" y="52" width="100" height="68" rx="10" fill="url(#g)"/>\n'
    s += '<rect x="8" y="36" width="112" height="26" rx="8" fill="%s"/>\n' % shade(top, 0.08)
    s += '<rect x="56" y="36" width="16" height="84" fill="#%s"/>\n' % ribbon
    s += '<path d="M64 36 Q40 8 36 30 Q40 40 64 36 Q88 40 92 30 Q88 8 64 36 Z" fill="#%s"/>\n' % ribbon
    return svg(128, 128, s)


def particle_circle():
    return svg(64, 64, rgrad("g", 32, 32, 32, [("0%", "#ffffff", 1), ("60%", "#ffffff", 0.8), ("100%", "#ffffff", 0)])
               + '<circle cx="32" cy="32" r="32" fill="url(#g)"/>\n')


def particle_star():
    return svg(64, 64, '<polygon points="%s" fill="#ffffff"/>\n' % star_points(32, 33, 30, 12))


def particle_square():
    return svg(64, 64, '<rect x="6" y="6" width="52" height="52" rx="10" fill="#ffffff"/>\n')


def particle_spark():
    return svg(64, 64, '<polygon points="32,0 38,26 64,32 38,38 32,64 26,38 0,32 26,26" fill="#ffffff"/>\n')


def banner(top, bottom):
    s = vgrad("g", 0, 200, [("0%", "#" + top), ("100%", "#" + bottom)])
    s += '<path d="M0 40 H100 V180 H0 L40 110 Z" fill="%s"/>\n' % shade(bottom, -0.2)
    s += '<path d="M900 40 H800 V180 H900 L860 110 Z" fill="%s"/>\n' % shade(bottom, -0.2)
    s += '<rect x="60" y="10" width="780" height="170" rx="30" fill="url(#g)"/>\n'
    s += '<rect x="100" y="24" width="700" height="40" rx="20" fill="#ffffff" fill-opacity="0.3"/>\n'
    for x in (130, 770):
        s += '<polygon points="%s" fill="#ffffff"/>\n' % star_points(x, 100, 34, 14)
    return svg(900, 200, s)


def main():
    for name, colour, kind in BLOCKS:
        write("Block/St_2/" + name, block_skin(colour, kind))
    write("Block/St_2/Block_Bomb", bomb_skin())
    write("Block/Blk_Animal_Block", animal_block_skin())
    write("Block/Blk_Empty", board_cell())
    write("Block/Blk_Preview", block_skin("ffffff", None))
    for i in range(12):
        write("Collect/AnimalAble_Ico_%d" % (i + 1), animal_icon(i, True))
        write("Collect/AnimalDisable_Ico_%d" % (i + 1), animal_icon(i, False))
    write("Item/Item_Rotate", item_rotate())
    write("Item/Item_Regen", item_regen())
    write("Item/Item_Spare", item_spare())
    write("UI/Background", background())
    write("UI/Board_Panel", board_panel())
    write("UI/Popup_Panel", popup_panel())
    write("UI/Toast", toast())
    write("UI/Badge", badge())
    write("UI/Bar_Back", bar_back())
    write("UI/Bar_Fill", bar_fill())
    write("UI/Button_Green", button("8ef06c", "2fae48"))
    write("UI/Button_Blue", button("7fd3ff", "1f86d6"))
    write("UI/Button_Orange", button("ffc76a", "f0801c"))
    write("UI/Button_Grey", button("d5d8e0", "8d93a3"))
    for name, icon in ICONS.items():
        write("UI/Btn_" + name, round_button("7fd3ff", "1f86d6", icon))
    write("UI/ItemBox_1", item_box("7fd3ff", "1f86d6", "ffd23f"))
    write("UI/ItemBox_2", item_box("c58cff", "7b3fd6", "ffd23f"))
    write("UI/ItemBox_3", item_box("ffd27a", "f08a1c", "ff3b47"))
    write("UI/ItemBox_Animal", item_box("9cf08a", "2fae48", "ffffff"))
    write("UI/Banner_Best", banner("ffd23f", "f08a1c"))
    write("UI/Banner_LevelUp", banner("8ef06c", "2fae48"))
    write("UI/Banner_NewAnimal", banner("ffb3c7", "eb4cff"))
    for n, colours in ((2, ("7fd3ff", "1f86d6")), (3, ("8ef06c", "2fae48")), (4, ("ffc76a", "f0801c")),
                       (5, ("ff8fa3", "fc1a1c"))):
        write("UI/Banner_Lines_%d" % n, banner(*colours))
    write("Effect/Particle_Circle", particle_circle())
    write("Effect/Particle_Star", particle_star())
    write("Effect/Particle_Square", particle_square())
    write("Effect/Particle_Spark", particle_spark())


if __name__ == "__main__":
    main()
