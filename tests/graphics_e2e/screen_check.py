#!/usr/bin/python3
"""Grabs the virtual screen and checks one area of it against the picture the presentation test
application draws: a background colour everywhere except a canvas rectangle of another colour.

    screen_check.py AREA_X AREA_Y AREA_W AREA_H CANVAS_X CANVAS_Y CANVAS_W CANVAS_H
    screen_check.py picture X Y FILE R,G,B

The area is in screen pixels, the canvas in pixels of the area. Pixels within 3 of the canvas
edge are not judged (a scaled frame blends its edges). Prints the numbers of pixels inside the
canvas that are not the canvas colour and of pixels outside that are not the background.

The second form compares the screen at (X, Y) with a picture file shown cut at half opacity
over a background of colour R,G,B, and prints the number of pixels that differ and the number
of pixels compared."""
import subprocess
import sys
import tempfile

import numpy
from PIL import Image

BACKGROUND = (200, 100, 50)
CANVAS = (40, 160, 220)
EDGE = 3
TOLERANCE = 3


def grab():
    with tempfile.NamedTemporaryFile(suffix=".png") as shot:
        subprocess.run(["import", "-silent", "-window", "root", shot.name], check=True)
        return numpy.asarray(Image.open(shot.name).convert("RGB")).astype(int)


def mismatches(pixels, colour, mask):
    differs = numpy.abs(pixels - numpy.array(colour)).max(axis=2) > TOLERANCE
    return int(numpy.count_nonzero(differs & mask))


def picture(x, y, path, background):
    """Pixels of the picture's rectangle that differ from the picture cut at half opacity (a
    shaped window) over the background."""
    shown = numpy.asarray(Image.open(path).convert("RGBA")).astype(int)
    h, w = shown.shape[:2]
    area = grab()[y:y + h, x:x + w]
    expected = numpy.where(shown[:, :, 3:4] >= 128, shown[:, :, :3], numpy.array(background))
    differs = numpy.abs(area - expected).max(axis=2) > TOLERANCE
    print(int(numpy.count_nonzero(differs)), w * h)


def main():
    if sys.argv[1] == "picture":
        background = tuple(int(v) for v in sys.argv[5].split(","))
        picture(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], background)
        return
    ax, ay, aw, ah, cx, cy, cw, ch = (int(v) for v in sys.argv[1:9])
    area = grab()[ay:ay + ah, ax:ax + aw]
    if area.shape[0] != ah or area.shape[1] != aw:
        print("area-outside-screen")
        return
    rows = numpy.arange(ah)[:, None]
    cols = numpy.arange(aw)[None, :]
    inside = (cols >= cx + EDGE) & (cols < cx + cw - EDGE) & (rows >= cy + EDGE) & (rows < cy + ch - EDGE)
    outside = (cols < cx - EDGE) | (cols >= cx + cw + EDGE) | (rows < cy - EDGE) | (rows >= cy + ch + EDGE)
    print(mismatches(area, CANVAS, inside), mismatches(area, BACKGROUND, outside))


main()
