#!/usr/bin/python3
"""Independent side of the editor's end-to-end tests.

  draw OUT OP...          the canvas a sequence of edits should give, drawn with OpenCV:
                            line:x0,y0,x1,y1,thickness,r,g,b[,a]   mirror   flip
                            rect:x0,y0,x1,y1,r,g,b,a (corners included, the pixels replaced)
                            fill:x,y,r,g,b,a (the 4-connected region of the seed's exact
                              colour, alpha included, found by OpenCV's floodFill)
                            ring:x,y,size (black on the pixels just outside a pen dab: the
                              dab's 3 x 3 dilation without the dab)
                          starting from a white 128 x 128 canvas, or from the first op:
                            size:w,h,r,g,b (a filled canvas)   base:FILE (a picture file)
  make OUT.EXT OP...      the same canvas written as a picture file by Pillow
  decode IN OUT           an image file decoded by Pillow
  crop IN X Y W H OUT     a rectangle of a window capture
  region IN X Y W H       the distinct colours inside a rectangle of a capture, one per line

Pictures go out as raw RGBA bytes, row after row, top row first.
"""
import sys

import cv2
import numpy as np
from PIL import Image

SIZE = 128


def edit(ops):
    canvas = np.full((SIZE, SIZE, 4), 255, np.uint8)
    if ops and ops[0].startswith("size:"):
        w, h, r, g, b = (int(v) for v in ops[0][5:].split(","))
        canvas = np.zeros((h, w, 4), np.uint8)
        canvas[:, :] = (r, g, b, 255)
        ops = ops[1:]
    elif ops and ops[0].startswith("base:"):
        with Image.open(ops[0][5:]) as image:
            canvas = np.array(image.convert("RGBA"))
        ops = ops[1:]
    for op in ops:
        if op == "mirror":
            canvas = cv2.flip(canvas, 1)
        elif op == "flip":
            canvas = cv2.flip(canvas, 0)
        elif op.startswith("line:"):
            values = [int(v) for v in op[5:].split(",")]
            x0, y0, x1, y1, thickness, r, g, b = values[:8]
            a = values[8] if len(values) > 8 else 255
            cv2.line(canvas, (x0, y0), (x1, y1), (r, g, b, a), thickness, cv2.LINE_8)
        elif op.startswith("rect:"):
            x0, y0, x1, y1, r, g, b, a = (int(v) for v in op[5:].split(","))
            canvas[y0:y1 + 1, x0:x1 + 1] = (r, g, b, a)
        elif op.startswith("fill:"):
            canvas = flood_fill(canvas, *(int(v) for v in op[5:].split(",")))
        elif op.startswith("ring:"):
            x, y, size = (int(v) for v in op[5:].split(","))
            dab = np.zeros(canvas.shape[:2], np.uint8)
            cv2.line(dab, (x, y), (x, y), 255, size, cv2.LINE_8)
            ring = (cv2.dilate(dab, np.ones((3, 3), np.uint8)) > 0) & (dab == 0)
            canvas[ring] = (0, 0, 0, 255)
        else:
            raise SystemExit("unknown edit " + op)
    return np.ascontiguousarray(canvas)


def flood_fill(canvas, x, y, r, g, b, a):
    # floodFill compares one or three channels: each distinct RGBA colour becomes one value of
    # a single-channel picture, compared exactly.
    words = canvas.astype(np.uint32)
    words = (words[:, :, 0] << 24) | (words[:, :, 1] << 16) | (words[:, :, 2] << 8) | words[:, :, 3]
    _, index = np.unique(words, return_inverse=True)
    labels = np.ascontiguousarray(index.reshape(words.shape).astype(np.float32))
    mask = np.zeros((canvas.shape[0] + 2, canvas.shape[1] + 2), np.uint8)
    cv2.floodFill(labels, mask, (x, y), 0, 0, 0, 4 | cv2.FLOODFILL_MASK_ONLY | (1 << 8))
    canvas = canvas.copy()
    canvas[mask[1:-1, 1:-1] == 1] = (r, g, b, a)
    return canvas


def draw(out, ops):
    open(out, "wb").write(edit(ops).tobytes())


def make(out, ops):
    Image.fromarray(edit(ops), "RGBA").save(out)


def decode(path, out, expected=(SIZE, SIZE)):
    # Pillow reads DDS by the pixel-format masks of the header (ImageMagick 6 assumes BGRA).
    with Image.open(path) as image:
        rgba = image.convert("RGBA").tobytes()
        size = image.size
    if size != expected:
        raise SystemExit("decoded size %dx%d" % size)
    open(out, "wb").write(rgba)


def crop(path, x, y, w, h):
    with Image.open(path) as image:
        return image.convert("RGBA").crop((x, y, x + w, y + h))


def main(argv):
    command = argv[1]
    if command == "draw":
        draw(argv[2], argv[3:])
    elif command == "make":
        make(argv[2], argv[3:])
    elif command == "decode":
        decode(argv[2], argv[3], tuple(int(v) for v in argv[4:6]) if len(argv) > 5 else (SIZE, SIZE))
    elif command == "crop":
        x, y, w, h = (int(v) for v in argv[3:7])
        open(argv[7], "wb").write(crop(argv[2], x, y, w, h).tobytes())
    elif command == "region":
        x, y, w, h = (int(v) for v in argv[3:7])
        colours = sorted(set(crop(argv[2], x, y, w, h).getdata()))
        for c in colours:
            print("%d %d %d %d" % c)
    else:
        raise SystemExit("unknown command " + command)


if __name__ == "__main__":
    main(sys.argv)
