#!/usr/bin/python3
"""Grabs the virtual screen and looks for the editor's empty canvas: a white square of SIDE
pixels framed by at least two pixels of the editor's grey. Prints "found X Y" (the square's
top-left screen pixel) or "none"."""
import subprocess
import sys
import tempfile

import numpy
from PIL import Image

SIDE = int(sys.argv[1]) if len(sys.argv) > 1 else 128
RING = 2


def grab():
    with tempfile.NamedTemporaryFile(suffix=".png") as shot:
        subprocess.run(["import", "-silent", "-window", "root", shot.name], check=True)
        return numpy.asarray(Image.open(shot.name).convert("RGB")).astype(int)


def window_sums(mask, size):
    """Number of set pixels in every size × size window, indexed by its top-left corner."""
    total = numpy.zeros((mask.shape[0] + 1, mask.shape[1] + 1), dtype=numpy.int64)
    total[1:, 1:] = mask.cumsum(axis=0).cumsum(axis=1)
    return total[size:, size:] - total[:-size, size:] - total[size:, :-size] + total[:-size, :-size]


def main():
    pixels = grab()
    white = (pixels == 255).all(axis=2)
    grey = (pixels == 128).all(axis=2)
    outer = SIDE + 2 * RING
    whites = window_sums(white, SIDE)
    greys = window_sums(grey, outer)
    ring = outer * outer - SIDE * SIDE
    # The square at (x, y) is all white and the frame around it all grey.
    full = whites[RING:RING + greys.shape[0], RING:RING + greys.shape[1]] == SIDE * SIDE
    framed = greys == ring
    hits = numpy.argwhere(full & framed)
    if len(hits) == 0:
        print("none")
    else:
        y, x = hits[0]
        print("found", x + RING, y + RING)


main()
