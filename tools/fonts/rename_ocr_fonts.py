#!/usr/bin/python3
"""Makes resources/Fonts/TessalyOCRA.ttf and TessalyOCRB.ttf from Debian's
public-domain OCR faces (fonts-ocr-a, fonts-ocr-b).

Run once by hand (needs python3-fonttools); the results are committed, the build
does not run this. The faces get their own family and PostScript names so they
never clash with the system's copies, and OCR-B, shipped by Debian with CFF
outlines, is converted to TrueType outlines.

    tools/fonts/rename_ocr_fonts.py [output folder]
"""

import sys
from pathlib import Path

from fontTools.ttLib import TTFont, newTable
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen

SOURCES = {
    "A": "/usr/share/fonts/truetype/ocr-a/OCRA.ttf",
    "B": "/usr/share/fonts/opentype/ocr-b/OCRB.otf",
}

# Largest distance in font units between a cubic curve and its quadratic stand-in.
MAX_CONVERSION_ERROR = 0.5


def cff_to_truetype(font):
    """Replaces the CFF outlines by TrueType outlines (glyf/loca)."""
    glyph_order = font.getGlyphOrder()
    glyph_set = font.getGlyphSet()
    glyf = newTable("glyf")
    glyf.glyphOrder = glyph_order
    glyf.glyphs = {}
    for name in glyph_order:
        pen = TTGlyphPen(glyph_set)
        # CFF contours run counter-clockwise; TrueType wants them clockwise.
        glyph_set[name].draw(Cu2QuPen(pen, MAX_CONVERSION_ERROR, reverse_direction=True))
        glyf[name] = pen.glyph()
    font["glyf"] = glyf
    font["loca"] = newTable("loca")
    del font["CFF "]
    if "VORG" in font:
        del font["VORG"]
    maxp = newTable("maxp")
    maxp.tableVersion = 0x00010000
    for field in ("maxZones", "maxTwilightPoints", "maxStorage", "maxFunctionDefs",
                  "maxInstructionDefs", "maxStackElements", "maxSizeOfInstructions",
                  "maxComponentElements"):
        setattr(maxp, field, 0)
    maxp.maxZones = 1
    font["maxp"] = maxp
    post = font["post"]
    post.formatType = 2.0
    post.extraNames = []
    post.mapping = {}
    post.glyphOrder = glyph_order
    font.sfntVersion = "\000\001\000\000"
    font["head"].glyphDataFormat = 0
    font["head"].indexToLocFormat = 0
    font.recalcBBoxes = True


def rename(font, letter):
    family = f"Tessaly OCR-{letter}"
    postscript = f"TessalyOCR{letter}"
    name = font["name"]
    copyright_notice = name.getDebugName(0) or ""
    version = name.getDebugName(5) or "Version 1.0"
    name.names = []
    values = {
        0: copyright_notice,
        1: family,
        2: "Regular",
        3: f"{family} Regular {version}",
        4: family,
        5: version,
        6: postscript,
    }
    for name_id, text in values.items():
        name.setName(text, name_id, 3, 1, 0x409)
        name.setName(text, name_id, 1, 0, 0)
    os2 = font["OS/2"]
    os2.fsType = 0  # installable: free to embed
    os2.usWeightClass = 400
    os2.fsSelection = (os2.fsSelection & ~0b1100001) | 0b1000000  # REGULAR only
    font["head"].macStyle = 0


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "resources" / "Fonts"
    out.mkdir(parents=True, exist_ok=True)
    for letter, source in SOURCES.items():
        font = TTFont(source)
        if "CFF " in font:
            cff_to_truetype(font)
        rename(font, letter)
        target = out / f"TessalyOCR{letter}.ttf"
        font.save(str(target))
        print(f"{source} -> {target}")


if __name__ == "__main__":
    main()
