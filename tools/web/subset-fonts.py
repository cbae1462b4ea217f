#!/usr/bin/env python3
"""Cuts the fonts the web page bundles down to the characters its texts can show.

    subset-fonts.py --out DIR string_en.json string_jp.json ...

Takes every character of every text in the given string tables, plus printable ASCII (numbers,
scores and names built at run time), finds each bundled family's installed font with
fontconfig, keeps only those glyphs (and the shaping tables, so Thai marks still sit right)
with fontTools' pyftsubset, and writes DIR/<file>.ttf and DIR/fonts.txt, the list the game
reads in the browser: one "family<TAB>file<TAB>face index" line per font, in no given order.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

# The families the game asks for (src/engine/Fonts.cpp). Every Noto Sans CJK face holds the
# same characters and the chain takes the first that has one, so the first face is enough.
FAMILIES = ["Noto Sans", "Noto Sans CJK SC", "Noto Sans Thai"]


def texts(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for v in value.values():
            yield from texts(v)
    elif isinstance(value, list):
        for v in value:
            yield from texts(v)


def characters(tables):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.update("\u00a0\u2026\u00d7")  # no-break space, ellipsis, multiplication sign
    for table in tables:
        with open(table, encoding="utf-8") as f:
            try:
                document = json.load(f)
            except json.JSONDecodeError as e:
                sys.exit(f"subset-fonts: {table} is not JSON: {e}")
        for text in texts(document):
            chars.update(text)
    chars.discard("\n")
    chars.discard("\r")
    return chars


def installed(family):
    """The file and face index fontconfig has for exactly this family, or None."""
    out = subprocess.run(
        ["fc-match", "-f", "%{family}\t%{file}\t%{index}", f"{family}:style=Regular"],
        capture_output=True, text=True, check=True).stdout
    families, path, index = out.split("\t")
    if family.lower() not in (f.strip().lower() for f in families.split(",")):
        return None
    return path, int(index or 0)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    parser.add_argument("tables", nargs="+")
    args = parser.parse_args()

    pyftsubset = shutil.which("pyftsubset")
    if not pyftsubset:
        sys.exit("subset-fonts: pyftsubset is missing (Debian package fonttools)")
    os.makedirs(args.out, exist_ok=True)
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as f:
        f.write("".join(sorted(characters(args.tables))))
        text_file = f.name
    lines = []
    try:
        for family in FAMILIES:
            found = installed(family)
            if not found:
                sys.exit(f"subset-fonts: the font family '{family}' is not installed (scripts/setup installs it)")
            path, index = found
            name = family.replace(" ", "") + "-Regular.ttf"
            subprocess.run([
                pyftsubset, path, f"--font-number={index}", f"--text-file={text_file}",
                f"--output-file={os.path.join(args.out, name)}", "--layout-features=*",
                "--no-hinting", "--desubroutinize", "--name-IDs=*", "--notdef-outline",
            ], check=True)
            lines.append(f"{family}\t{name}\t0\n")
    finally:
        os.unlink(text_file)
    with open(os.path.join(args.out, "fonts.txt"), "w", encoding="utf-8") as f:
        f.writelines(lines)


if __name__ == "__main__":
    main()
