#!/usr/bin/python3
"""Writes engine/assets/circle.png: an anti-aliased white disc on a transparent ground.

The disc fills the whole 128 x 128 picture; coverage is measured on an 8 x 8 grid of
sub-samples per pixel.
"""
import sys
from PIL import Image

SIZE = 128
GRID = 8


def coverage(px, py):
    r = SIZE / 2.0
    inside = 0
    for sy in range(GRID):
        for sx in range(GRID):
            x = px + (sx + 0.5) / GRID - r
            y = py + (sy + 0.5) / GRID - r
            if x * x + y * y <= r * r:
                inside += 1
    return inside / (GRID * GRID)


def main(path):
    image = Image.new("RGBA", (SIZE, SIZE), (255, 255, 255, 0))
    for y in range(SIZE):
        for x in range(SIZE):
            image.putpixel((x, y), (255, 255, 255, round(255 * coverage(x, y))))
    image.save(path)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "engine/assets/circle.png")
