#!/usr/bin/env python3
"""Writes the two switch faces of the options screen: assets/Img/UI/Switch_On.svg (a green
knob with a tick) and assets/Img/UI/Switch_Off.svg (a grey knob with a red cross)."""
import pathlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "Img" / "UI"

KNOB = """<svg xmlns="http://www.w3.org/2000/svg" width="160" height="160" viewBox="0 0 160 160">
<defs><linearGradient id="g" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="160"><stop offset="0%" stop-color="{top}"/><stop offset="100%" stop-color="{bottom}"/></linearGradient></defs>
<circle cx="80" cy="86" r="74" fill="{shade}"/>
<circle cx="80" cy="78" r="74" fill="url(#g)"/>
{mark}
</svg>
"""

TICK = '<path d="M46 80 L70 104 L116 56" fill="none" stroke="#ffffff" stroke-width="18" stroke-linecap="round" stroke-linejoin="round"/>'
CROSS = '<path d="M54 52 L106 104 M106 52 L54 104" stroke="#e5483f" stroke-width="18" stroke-linecap="round"/>'


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / "Switch_On.svg").write_text(KNOB.format(top="#9be36b", bottom="#3fa535", shade="#25661f", mark=TICK))
    (OUT / "Switch_Off.svg").write_text(KNOB.format(top="#f1f1f1", bottom="#b9b9b9", shade="#6e6e6e", mark=CROSS))


if __name__ == "__main__":
    main()
