#!/usr/bin/env python3
"""Draws the art of the screens around the game (lobby, options, store, rewards, collection)
as SVG files under assets/Img/UI/.

Run from anywhere: python3 tools/gen_ui_look.py. Only the standard library is used. The SVGs
keep to what SDL2_image's rasteriser reads: plain shapes and paths, gradients with
gradientUnits="userSpaceOnUse" defined before the shapes that use them, no text, no filters.

Popups are drawn at the exact size each screen lays them out at, so their rounded corners and
the orange title band keep their shape instead of being stretched from one shared picture.
"""
import os
import random

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Img", "UI")

# The block colours of the board, for the decorations.
BLOCK_COLOURS = ["#fc1a1c", "#1fa5e6", "#baf283", "#ffb288", "#ffcafa", "#eb4cff", "#545bd6", "#6df652",
                 "#f6df3a"]

HEADER = 170  # height of a popup's title band, in design units


def svg(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s</svg>\n'
            % (w, h, w, h, body))


def vgrad(gid, y1, y2, stops):
    s = '<defs><linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="0" y1="%d" x2="0" y2="%d">' % (gid, y1, y2)
    for offset, colour in stops:
        s += '<stop offset="%s" stop-color="%s"/>' % (offset, colour)
    return s + '</linearGradient></defs>\n'


def block(x, y, size, colour, opacity=1.0, corner=0.18):
    r = size * corner
    s = '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="#000000" fill-opacity="%.2f"/>\n' % (
        x, y + size * 0.08, size, size, r, 0.25 * opacity)
    s += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="%s" fill-opacity="%.2f"/>\n' % (
        x, y, size, size, r, colour, opacity)
    s += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="#ffffff" fill-opacity="%.2f"/>\n' % (
        x + size * 0.14, y + size * 0.1, size * 0.72, size * 0.22, size * 0.1, 0.35 * opacity)
    return s


def lobby_background():
    """A bright sky-to-sea gradient, tall enough for the tallest phones, with soft blocks
    drifting in it."""
    w, h = 1080, 2160
    s = vgrad("g", 0, h, [("0%", "#5fb8ff"), ("45%", "#4a7fe8"), ("100%", "#3b4fc4")])
    s += '<rect x="0" y="0" width="%d" height="%d" fill="url(#g)"/>\n' % (w, h)
    rng = random.Random(10)
    for _ in range(26):
        size = rng.uniform(50, 130)
        x = rng.uniform(-30, w - 60)
        y = rng.uniform(-30, h - 60)
        s += block(x, y, size, "#ffffff", rng.uniform(0.06, 0.13))
    return svg(w, h, s)


def logo_back():
    """The plate under the game's name: a warm orange board with a row of coloured blocks
    along its top edge."""
    w, h = 900, 330
    s = vgrad("g", 70, 320, [("0%", "#ffcf5a"), ("100%", "#f28a1e")])
    s += '<rect x="0" y="86" width="%d" height="240" rx="64" fill="#a4520f"/>\n' % w
    s += '<rect x="0" y="70" width="%d" height="240" rx="64" fill="url(#g)"/>\n' % w
    s += '<rect x="40" y="88" width="%d" height="48" rx="24" fill="#ffffff" fill-opacity="0.3"/>\n' % (w - 80)
    colours = ["#fc1a1c", "#ffb288", "#f6df3a", "#6df652", "#1fa5e6", "#545bd6", "#eb4cff"]
    size = 84
    gap = 14
    x0 = (w - (len(colours) * size + (len(colours) - 1) * gap)) / 2
    for i, colour in enumerate(colours):
        y = 0 if i % 2 == 0 else 14
        s += block(x0 + i * (size + gap), y, size, colour)
    return svg(w, h, s)


def popup(w, h):
    """A popup panel of exactly w x h (shadow included): cream body, orange title band and a
    slightly darker well for the content."""
    body = h - 16
    s = '<rect x="0" y="16" width="%d" height="%d" rx="60" fill="#c9b8a0"/>\n' % (w, body)
    s += '<rect x="0" y="0" width="%d" height="%d" rx="60" fill="#fff8ee"/>\n' % (w, body)
    s += vgrad("t", 0, HEADER, [("0%", "#ffb44d"), ("100%", "#f28a1e")])
    s += ('<path d="M0 60 A60 60 0 0 1 60 0 H%d A60 60 0 0 1 %d 60 V%d H0 Z" fill="url(#t)"/>\n'
          % (w - 60, w, HEADER))
    s += '<rect x="0" y="%d" width="%d" height="8" fill="#d9731a"/>\n' % (HEADER, w)
    s += '<rect x="36" y="%d" width="%d" height="%d" rx="36" fill="#f3e9da"/>\n' % (HEADER + 36, w - 72,
                                                                                body - HEADER - 72)
    return svg(w, h, s)


def card_open():
    """A collected animal's card: cream with a golden rim."""
    w, h = 480, 540
    s = '<rect x="0" y="10" width="%d" height="%d" rx="40" fill="#c99a3a"/>\n' % (w, h - 10)
    s += '<rect x="0" y="0" width="%d" height="%d" rx="40" fill="#ffd873"/>\n' % (w, h - 10)
    s += vgrad("g", 10, h - 20, [("0%", "#fffaf0"), ("100%", "#fbeed6")])
    s += '<rect x="10" y="10" width="%d" height="%d" rx="32" fill="url(#g)"/>\n' % (w - 20, h - 30)
    return svg(w, h, s)


def card_locked():
    """A card still to be won: a calm blue-grey, light enough for dark text."""
    w, h = 480, 540
    s = '<rect x="0" y="10" width="%d" height="%d" rx="40" fill="#2c3a8a"/>\n' % (w, h - 10)
    s += '<rect x="0" y="0" width="%d" height="%d" rx="40" fill="#8fa3e6"/>\n' % (w, h - 10)
    s += vgrad("g", 10, h - 20, [("0%", "#e6ecff"), ("100%", "#c9d4fa")])
    s += '<rect x="10" y="10" width="%d" height="%d" rx="32" fill="url(#g)"/>\n' % (w - 20, h - 30)
    return svg(w, h, s)


def header_band():
    """The title band across the top of a full-screen view."""
    w, h = 1080, 300
    s = vgrad("g", 0, h - 12, [("0%", "#ffb44d"), ("100%", "#f28a1e")])
    s += '<rect x="0" y="0" width="%d" height="%d" fill="#a4520f"/>\n' % (w, h)
    s += '<rect x="0" y="0" width="%d" height="%d" fill="url(#g)"/>\n' % (w, h - 12)
    return svg(w, h, s)


def bubble():
    """An info bubble: cream with an orange rim."""
    w, h = 460, 300
    s = '<rect x="0" y="0" width="%d" height="%d" rx="40" fill="#f28a1e"/>\n' % (w, h)
    s += '<rect x="8" y="8" width="%d" height="%d" rx="34" fill="#fffaf0"/>\n' % (w - 16, h - 16)
    return svg(w, h, s)


def toast_light():
    """The collection toast: a cream pill with an orange rim, readable over the board."""
    w, h = 900, 200
    s = '<rect x="0" y="10" width="%d" height="%d" rx="95" fill="#a4520f"/>\n' % (w, h - 10)
    s += '<rect x="0" y="0" width="%d" height="%d" rx="95" fill="#f28a1e"/>\n' % (w, h - 10)
    s += '<rect x="10" y="10" width="%d" height="%d" rx="85" fill="#fffaf0"/>\n' % (w - 20, h - 30)
    return svg(w, h, s)


def pill():
    """A soft dark pill behind light text on the lobby (the best score)."""
    w, h = 600, 100
    return svg(w, h, '<rect x="0" y="0" width="%d" height="%d" rx="50" fill="#1b2a7a" fill-opacity="0.45"/>\n'
               % (w, h))


def dock():
    """The strip that holds the lobby's tool buttons."""
    w, h = 1040, 300
    s = '<rect x="0" y="10" width="%d" height="%d" rx="70" fill="#1b2a7a" fill-opacity="0.35"/>\n' % (w, h - 10)
    s += '<rect x="0" y="0" width="%d" height="%d" rx="70" fill="#ffffff" fill-opacity="0.18"/>\n' % (w, h - 10)
    return svg(w, h, s)


def write(name, text):
    with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(text)


def main():
    os.makedirs(OUT, exist_ok=True)
    write("Lobby_Background", lobby_background())
    write("Logo_Back", logo_back())
    write("Popup_Option", popup(900, 1516))
    write("Popup_Store", popup(900, 1296))
    write("Popup_Reward", popup(960, 1576))
    write("Card_Open", card_open())
    write("Card_Locked", card_locked())
    write("Header_Band", header_band())
    write("Bubble", bubble())
    write("Toast_Light", toast_light())
    write("Pill", pill())
    write("Dock", dock())


if __name__ == "__main__":
    main()
