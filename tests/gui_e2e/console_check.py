#!/usr/bin/python3
"""Reads the console's corner of a window capture and prints three numbers: the pixels that are
white, the pixels that are dark, and the dark pixels that have a lit pixel one up and one to the
left (a shadow of one pixel down and right shows as dark pixels just below-right of the text).

    console_check.py FILE WIDTH HEIGHT"""
import sys

import numpy
from PIL import Image


def main():
    width, height = int(sys.argv[2]), int(sys.argv[3])
    area = numpy.asarray(Image.open(sys.argv[1]).convert("RGB")).astype(int)[:height, :width]
    white = (area > 220).all(axis=2)
    dark = (area < 40).all(axis=2)
    lit = area.mean(axis=2) > 110
    shadowed = numpy.zeros_like(dark)
    shadowed[1:, 1:] = dark[1:, 1:] & lit[:-1, :-1]
    print(int(white.sum()), int(dark.sum()), int(shadowed.sum()))


main()
