#!/usr/bin/env python3
"""Draws the art of the game screen itself (the backdrop behind the board and the dock under
the tray) as SVG files under assets/Img/UI/.

Run from anywhere: python3 tools/gen_game_look.py. Only the standard library is used. The SVGs
keep to what SDL2_image's rasteriser reads: plain shapes, gradients with
gradientUnits="userSpaceOnUse" defined before the shapes that use them, no text, no filters.

Sizes are in hundredths of a world unit, so that the pictures keep their proportions at the
world sizes the game screen draws them at (see src/game/InGameTemplate.h).
"""
import os
import random

from gen_ui_look import popup  # the shared popup look (title band, well, shadow)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Img", "UI")

# The board's block colours, for the faint blocks drifting in the backdrop.
BLOCK_COLOURS = ["#fc1a1c", "#1fa5e6", "#baf283", "#ffb288", "#ffcafa", "#eb4cff", "#545bd6", "#6df652",
                 "#f6df3a"]


def svg(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s</svg>\n'
            % (w, h, w, h, body))


def backdrop():
    # 1.6 x 2.8 playing-area widths (4.6 units): 736 x 1288. The board's centre is 0.67 units
    # above the picture's centre.
    w, h = 736, 1288
    cx, board_y = w / 2, h / 2 - 67
    body = ('<defs><linearGradient id="sky" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="%d">'
            '<stop offset="0%%" stop-color="#40459a"/><stop offset="45%%" stop-color="#2d3176"/>'
            '<stop offset="100%%" stop-color="#181a45"/></linearGradient>'
            '<radialGradient id="glow" gradientUnits="userSpaceOnUse" cx="%d" cy="%d" r="330">'
            '<stop offset="0%%" stop-color="#7d86ff" stop-opacity="0.30"/>'
            '<stop offset="100%%" stop-color="#7d86ff" stop-opacity="0"/></radialGradient></defs>\n'
            % (h, cx, board_y))
    body += '<rect x="0" y="0" width="%d" height="%d" fill="url(#sky)"/>\n' % (w, h)
    body += '<circle cx="%d" cy="%d" r="330" fill="url(#glow)"/>\n' % (cx, board_y)
    rnd = random.Random(10)
    # A few faint blocks along the sides, clear of the HUD, the board and the tray.
    for side in (0, 1):
        for _ in range(3):
            size = rnd.uniform(16, 30)
            x = rnd.uniform(96, 118) if side == 0 else rnd.uniform(w - 118 - size, w - 96 - size)
            y = rnd.uniform(250, h - 250 - size)
            colour = rnd.choice(BLOCK_COLOURS)
            body += ('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="%s" fill-opacity="0.07"/>\n'
                     % (x, y, size, size, size * 0.2, colour))
    return svg(w, h, body)


def tray_dock():
    # 4.2 x 2.4 units: a rounded, lighter well behind the tray and the item row.
    w, h = 420, 240
    body = ('<defs><linearGradient id="d" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="%d">'
            '<stop offset="0%%" stop-color="#ffffff" stop-opacity="0.13"/>'
            '<stop offset="100%%" stop-color="#ffffff" stop-opacity="0.05"/></linearGradient></defs>\n' % h)
    body += '<rect x="0" y="3" width="%d" height="%d" rx="30" fill="#0d0e2a" fill-opacity="0.35"/>\n' % (w, h - 3)
    body += '<rect x="0" y="0" width="%d" height="%d" rx="30" fill="url(#d)"/>\n' % (w, h - 3)
    body += '<rect x="1.5" y="1.5" width="%d" height="%d" rx="29" fill="none" stroke="#ffffff" ' \
            'stroke-opacity="0.18" stroke-width="3"/>\n' % (w - 3, h - 6)
    # A faint line between the tray and the item row.
    body += '<rect x="30" y="%d" width="%d" height="2" rx="1" fill="#ffffff" fill-opacity="0.10"/>\n' % (
        h * 0.56, w - 60)
    return svg(w, h, body)


def count_badge():
    # The round count on an item button: a red pill without a mark, wide enough for "999".
    w, h = 100, 76
    body = '<rect x="2" y="6" width="96" height="68" rx="34" fill="#9c0f18"/>\n'
    body += '<rect x="2" y="2" width="96" height="68" rx="34" fill="#ff3b47"/>\n'
    body += '<rect x="2" y="2" width="96" height="68" rx="34" fill="none" stroke="#ffffff" stroke-width="4"/>\n'
    return svg(w, h, body)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, text in (("Game_Background", backdrop()), ("Tray_Dock", tray_dock()),
                       ("Count_Badge", count_badge()),
                       # The game's popups, each drawn at the size it is laid out at.
                       ("Popup_Continue", popup(900, 1100)), ("Popup_GameOver", popup(900, 1240)),
                       ("Popup_Pause", popup(900, 1400)), ("Popup_GameReward", popup(900, 1040))):
        with open(os.path.join(OUT, name + ".svg"), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
