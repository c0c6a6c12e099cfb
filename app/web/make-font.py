#!/usr/bin/python3
"""Writes the site's font: a face subset to the characters the page shows, as WOFF 2.

usage: make-font.py FONT OUTPUT TEXT-FILE...

Printable ASCII is kept whole (what can be typed), and the characters of the given files. The
line metrics are set to the face's Windows ascent and descent, which is what a label's height
and baseline are measured in on the desktop; browsers take the typographic ones when the face
asks for them, as Tahoma does.
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def main():
    font_path, output, *texts = sys.argv[1:]
    characters = {chr(c) for c in range(0x20, 0x7F)}
    for path in texts:
        with open(path, encoding="utf-8") as text:
            characters.update(text.read())
    options = subset.Options()
    options.flavor = "woff2"
    options.hinting = False
    options.desubroutinize = True
    options.layout_features = []
    font = TTFont(font_path)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(ord(c) for c in characters if ord(c) >= 0x20))
    subsetter.subset(font)
    os2 = font["OS/2"]
    os2.fsSelection &= ~(1 << 7)
    os2.sTypoAscender = os2.usWinAscent
    os2.sTypoDescender = -os2.usWinDescent
    os2.sTypoLineGap = 0
    font["hhea"].ascent = os2.usWinAscent
    font["hhea"].descent = -os2.usWinDescent
    font["hhea"].lineGap = 0
    subset.save_font(font, output, options)


if __name__ == "__main__":
    main()
