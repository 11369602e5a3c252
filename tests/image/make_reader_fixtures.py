#!/usr/bin/python3
"""Makes the BMP and TGA reader fixtures in tests/image/readers/ with a reference PNG beside each
(<fixture>.ref.png): the fixture's pixels as decoded by an independent decoder, the Python Imaging
Library ("pil") or ImageMagick ("im"), as the table at the end says. Fixtures come from an
independent writer where one writes the variant (ImageMagick's convert, PIL) and are laid out by
hand here where none does. Needs ImageMagick and python3-pil; run from anywhere:
    tests/image/make_reader_fixtures.py
The test run itself only reads the committed files."""

import os
import struct
import subprocess
import sys
import tempfile

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "readers")
W, H = 7, 5


def colour(x, y):
    return ((x * 37 + y * 11) % 256, (y * 53 + 7) % 256, ((x ^ y) * 29) % 256)


def alpha(x, y):
    return (x + y) * 40 % 256


# ---------------------------------------------------------------------------------------------
# BMP by hand.

def bmp_file(info, palette, pixels, entry_size=4, gap=b"", masks_after=b""):
    """File header + information header + masks + palette + gap + pixels."""
    pal = b"".join(bytes((b, g, r)) + (b"\0" if entry_size == 4 else b"") for (r, g, b) in palette)
    offset = 14 + len(info) + len(masks_after) + len(pal) + len(gap)
    body = info + masks_after + pal + gap + pixels
    return b"BM" + struct.pack("<IHHI", 14 + len(body), 0, 0, offset) + body


def info_header(size, w, h, bits, compression=0, colours_used=0, masks=(0, 0, 0, 0), image_size=0):
    if size == 12:
        return struct.pack("<IHHHH", 12, w, h, 1, bits)
    head = struct.pack("<IiiHHIIiiII", size, w, h, 1, bits, compression, image_size, 2835, 2835, colours_used, 0)
    if size == 16:
        return head[:16]
    if size == 64:
        return head + bytes(24)
    extra = struct.pack("<IIII", *masks)
    if size == 52:
        return head + extra[:12]
    if size >= 56:
        rest = head + extra
        if size >= 108:
            rest += struct.pack("<I", 0x73524742) + bytes(36 + 12)  # 'sRGB', end points, gamma
        if size == 124:
            rest += bytes(16)
        return rest
    return head


def pad4(row):
    return row + bytes(-len(row) % 4)


def packed_rows(indices, bits, bottom_up=True):
    rows = []
    for y in range(len(indices)):
        acc, n, out = 0, 0, bytearray()
        for v in indices[y]:
            acc = (acc << bits) | v
            n += bits
            if n == 8:
                out.append(acc)
                acc, n = 0, 0
        if n:
            out.append(acc << (8 - n))
        rows.append(pad4(bytes(out)))
    if bottom_up:
        rows.reverse()
    return b"".join(rows)


def word_rows(words, size, bottom_up=True):
    fmt = "<H" if size == 2 else "<I"
    rows = [pad4(b"".join(struct.pack(fmt, v) for v in row)) for row in words]
    if bottom_up:
        rows.reverse()
    return b"".join(rows)


def pack_channel(v, mask):
    if mask == 0:
        return 0
    shift = (mask & -mask).bit_length() - 1
    bits = bin(mask).count("1")
    return ((v >> (8 - bits)) if bits <= 8 else (v << (bits - 8))) << shift


def bitfield_words(masks, with_alpha):
    return [[pack_channel(colour(x, y)[0], masks[0]) | pack_channel(colour(x, y)[1], masks[1])
             | pack_channel(colour(x, y)[2], masks[2])
             | (pack_channel(alpha(x, y), masks[3]) if with_alpha else 0) for x in range(W)] for y in range(H)]


PAL16 = [colour(i, 15 - i) for i in range(16)]
PAL4 = [(250, 10, 10), (10, 250, 10), (10, 10, 250), (240, 240, 20)]
INDEX16 = [[(x * 3 + y * 5) % 16 for x in range(W)] for y in range(H)]
INDEX4 = [[(x + 2 * y) % 4 for x in range(W)] for y in range(H)]
INDEX2 = [[(x + y) % 2 for x in range(W)] for y in range(H)]


def rle_bmp(bits, stream, palette):
    info = info_header(40, W, H, bits, 1 if bits == 8 else 2, len(palette), image_size=len(stream))
    return bmp_file(info, palette, stream)


# RLE4: a run of alternating indices, a literal of odd length, end of line, a jump (delta) over
# pixels that stay transparent, runs, a literal padded to 16 bits, end of picture.
RLE4 = bytes([
    4, 0x12, 0, 3, 0x34, 0x50, 0, 0,        # row 0: 1 2 1 2, literal 3 4 5 (padded), end of line
    0, 2, 2, 1,                             # jump 2 right, 1 up: row 1 and row 2 x 0..1 skipped
    4, 0x67, 0, 0,                          # row 2 x 2..5: 6 7 6 7, end of line
    7, 0x89, 0, 0,                          # row 3: 8 9 8 9 8 9 8, end of line
    0, 5, 0xAB, 0xCD, 0xE0, 0, 0, 0,        # row 4: literal A B C D E (padded), end of line
    0, 1,                                   # end of picture
])
# RLE8: runs, an odd literal (padded), a delta, end of line, an empty row, end of picture.
RLE8 = bytes([
    3, 1, 0, 3, 2, 3, 4, 0, 0, 0,           # row 0: 1 1 1 2 3 4, end of line
    2, 5, 0, 2, 3, 0, 2, 6, 0, 0,           # row 1: 5 5, jump 3 right: 6 6 at x 5..6, end of line
    7, 7, 0, 0,                             # row 2: 7 x7, end of line
    0, 4, 8, 9, 10, 11, 0, 0,               # row 3: literal 8 9 10 11, end of line
    0, 0, 0, 1,                             # row 4 empty, end of picture
])
PAL12 = [colour(i, i * 3) for i in range(12)]


def rle_skipped(stream, bits):
    """The pixels (x, y from the top) an RLE stream never writes: followed here only to know which
    pixels the reference must show transparent."""
    written = set()
    x = y = pos = 0
    while pos + 1 < len(stream):
        count, value = stream[pos], stream[pos + 1]
        pos += 2
        if count:
            for i in range(count):
                written.add((x, y))
                x += 1
        elif value == 0:
            x, y = 0, y + 1
        elif value == 1:
            break
        elif value == 2:
            x, y = x + stream[pos], y + stream[pos + 1]
            pos += 2
        else:
            for i in range(value):
                written.add((x, y))
                x += 1
            nbytes = (value + 1) // 2 if bits == 4 else value
            pos += nbytes + (nbytes & 1)
    return {(px, H - 1 - py) for px in range(W) for py in range(H) if (px, py) not in written}


# ---------------------------------------------------------------------------------------------
# TGA by hand.

def tga_file(image_type, bits, descriptor, pixels, cmap=b"", cmap_first=0, cmap_len=0, cmap_bits=0, image_id=b""):
    head = struct.pack("<BBBHHBHHHHBB", len(image_id), 1 if cmap_bits else 0, image_type, cmap_first, cmap_len,
                       cmap_bits, 0, 0, W, H, bits, descriptor)
    return head + image_id + cmap + pixels


def tga_pixels(encode, top_down, right_to_left):
    rows = [[encode(x, y) for x in range(W)] for y in range(H)]
    if not top_down:
        rows.reverse()
    if right_to_left:
        rows = [list(reversed(r)) for r in rows]
    return [p for r in rows for p in r]


def tga_rle(pixels):
    """Run-length packets over the whole pixel sequence (runs cross row ends)."""
    out, i = bytearray(), 0
    while i < len(pixels):
        j = i
        while j + 1 < len(pixels) and pixels[j + 1] == pixels[i] and j - i < 127:
            j += 1
        if j > i:
            out += bytes([0x80 | (j - i)]) + pixels[i]
            i = j + 1
        else:
            j = i
            while j + 1 < len(pixels) and pixels[j + 1] != pixels[j] and j - i < 127:
                j += 1
            out += bytes([j - i]) + b"".join(pixels[i:j + 1])
            i = j + 1
    return bytes(out)


def rgb555(x, y, attribute):
    r, g, b = colour(x, y)
    return struct.pack("<H", (attribute << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3))


def bgr(x, y):
    r, g, b = colour(x, y)
    return bytes((b, g, r))


def bgra(x, y):
    return bgr(x, y) + bytes((alpha(x, y),))


def blocky(x, y):
    # Few colours in long runs, so that run-length packets cross row ends.
    return bgr(0, (x + y * W) // 9)


# ---------------------------------------------------------------------------------------------

def convert(args, name):
    """ImageMagick's convert; an argument ending in ":" is the output format prefix."""
    prefix = args.pop() if args[-1].endswith(":") else ""
    subprocess.run(["convert"] + args + [prefix + os.path.join(OUT, name)], check=True)


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def reference(name, decoder, transparent=(), twin=None):
    """Writes <name>.ref.png: the decoding of the fixture (or of its twin, a file the decoder reads
    that holds the same picture stored another way) by the given decoder."""
    source = os.path.join(OUT, twin or name)
    if decoder == "pil":
        image = Image.open(source).convert("RGBA")
    else:
        rgba = subprocess.run(["convert", source + "[0]", "-depth", "8", "rgba:-"], check=True,
                              capture_output=True).stdout
        image = Image.frombytes("RGBA", (W, H), rgba)
    for (x, y) in transparent:
        image.putpixel((x, y), (0, 0, 0, 0))
    image.save(os.path.join(OUT, name + ".ref.png"))


def main():
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "src.png")
        srca = os.path.join(tmp, "srca.png")
        opaque = Image.new("RGB", (W, H))
        translucent = Image.new("RGBA", (W, H))
        for y in range(H):
            for x in range(W):
                opaque.putpixel((x, y), colour(x, y))
                translucent.putpixel((x, y), colour(x, y) + (alpha(x, y),))
        opaque.save(src)
        translucent.save(srca)
        make_all(src, srca, opaque, translucent)


def make_all(src, srca, opaque, translucent):
    # --- BMP written by ImageMagick.
    convert([src, "-colors", "30", "-type", "Palette", "BMP2:"], "core-8bit.bmp")
    convert([src, "-type", "TrueColor", "BMP2:"], "core-24bit.bmp")
    convert([src, "-colors", "2", "-type", "Palette", "BMP3:"], "info-1bit.bmp")
    convert([src, "-colors", "12", "-type", "Palette", "BMP3:"], "info-4bit.bmp")
    convert([src, "-colors", "12", "-type", "Palette", "-compress", "RLE", "BMP3:"], "info-rle8-im.bmp")
    convert([srca, "-type", "TrueColorAlpha", "BMP:"], "v5-32bit-alpha.bmp")
    convert([src, "-define", "bmp:subtype=RGB565", "BMP:"], "v5-16bit-565.bmp")
    convert([srca, "-define", "bmp:subtype=ARGB1555", "BMP:"], "v5-16bit-1555.bmp")
    convert([srca, "-define", "bmp:subtype=ARGB4444", "BMP:"], "v5-16bit-4444.bmp")
    convert([src, "-colors", "12", "-type", "Palette", "BMP:"], "v5-4bit.bmp")
    # --- BMP written by PIL.
    opaque.quantize(12).save(os.path.join(OUT, "pil-8bit.bmp"))
    opaque.convert("1").save(os.path.join(OUT, "pil-1bit.bmp"))

    # --- BMP laid out by hand.
    write("os2-16-8bit.bmp", bmp_file(info_header(16, W, H, 8), PAL16 + [(0, 0, 0)] * 240,
                                      packed_rows(INDEX16, 8)))
    write("os2-64-4bit.bmp", bmp_file(info_header(64, W, H, 4), PAL16, packed_rows(INDEX16, 4)))
    write("core-4bit-3byte-palette.bmp", bmp_file(info_header(12, W, H, 4), PAL16, packed_rows(INDEX16, 4), 3))
    write("info-2bit.bmp", bmp_file(info_header(40, W, H, 2), PAL4, packed_rows(INDEX4, 2)))
    # A palette of 5 entries for 4-bit indices: indices 5..15 read as black.
    write("info-4bit-short-palette.bmp", bmp_file(info_header(40, W, H, 4, 0, 5), PAL16[:5],
                                                  packed_rows(INDEX16, 4)))
    write("info-4bit-topdown.bmp", bmp_file(info_header(40, W, -H, 4), PAL16, packed_rows(INDEX16, 4, False)))
    write("info-24bit-topdown-gap.bmp", bmp_file(info_header(40, W, -H, 24), [],
                                                 b"".join(pad4(b"".join(bgr(x, y) for x in range(W)))
                                                          for y in range(H)), gap=b"\xEE" * 10))
    write("info-16bit-555.bmp", bmp_file(info_header(40, W, H, 16), [],
                                         word_rows(bitfield_words((0x7C00, 0x3E0, 0x1F, 0), False), 2)))
    m565 = (0xF800, 0x7E0, 0x1F, 0)
    write("info-16bit-bitfields-565.bmp", bmp_file(info_header(40, W, H, 16, 3), [],
                                                   word_rows(bitfield_words(m565, False), 2),
                                                   masks_after=struct.pack("<III", *m565[:3])))
    m4444 = (0xF00, 0xF0, 0xF, 0xF000)
    write("info-16bit-alphabitfields-4444.bmp", bmp_file(info_header(40, W, H, 16, 6), [],
                                                         word_rows(bitfield_words(m4444, True), 2),
                                                         masks_after=struct.pack("<IIII", *m4444)))
    m101010 = (0x3FF00000, 0xFFC00, 0x3FF, 0)
    write("v5-32bit-10-10-10.bmp", bmp_file(info_header(124, W, H, 32, 3, masks=m101010), [],
                                            word_rows(bitfield_words(m101010, False), 4)))
    mhigh = (0xFF00, 0xFF0000, 0xFF000000, 0)
    write("v2-32bit-high-masks.bmp", bmp_file(info_header(52, W, H, 32, 3, masks=mhigh), [],
                                              word_rows(bitfield_words(mhigh, False), 4)))
    write("twin-v2-32bit-high-masks.bmp", bmp_file(info_header(124, W, H, 32, 3, masks=mhigh), [],
                                                   word_rows(bitfield_words(mhigh, False), 4)))
    write("twin-4bit-short-palette.bmp", bmp_file(info_header(40, W, H, 4, 0, 16), PAL16[:5] + [(0, 0, 0)] * 11,
                                                  packed_rows(INDEX16, 4)))
    mrgba = (0xFF000000, 0xFF0000, 0xFF00, 0xFF)
    write("v3-32bit-rgba.bmp", bmp_file(info_header(56, W, H, 32, 3, masks=mrgba), [],
                                        word_rows(bitfield_words(mrgba, True), 4)))
    mbgr565 = (0x1F, 0x7E0, 0xF800, 0)
    write("v4-16bit-bgr565-topdown.bmp", bmp_file(info_header(108, W, -H, 16, 3, masks=mbgr565), [],
                                                  word_rows(bitfield_words(mbgr565, False), 2, False)))
    # V4 header, 32-bit plain: the fourth byte is not alpha even with an alpha mask in the header.
    write("v4-32bit-plain.bmp", bmp_file(info_header(108, W, H, 32, 0, masks=(0xFF0000, 0xFF00, 0xFF, 0xFF000000)),
                                         [], word_rows(bitfield_words((0xFF0000, 0xFF00, 0xFF, 0xFF000000), True), 4)))
    write("info-rle4.bmp", rle_bmp(4, RLE4, PAL16))
    # Twins, for variants no independent decoder reads: the same picture in a layout one does.
    write("twin-os2-16-8bit.bmp", bmp_file(info_header(40, W, H, 8), PAL16 + [(0, 0, 0)] * 240,
                                           packed_rows(INDEX16, 8)))
    write("twin-2bit.bmp", bmp_file(info_header(40, W, H, 4, 0, 4), PAL4, packed_rows(INDEX4, 4)))
    write("twin-alphabitfields-4444.bmp", bmp_file(info_header(124, W, H, 16, 3, masks=m4444), [],
                                                   word_rows(bitfield_words(m4444, True), 2)))
    write("info-rle8.bmp", rle_bmp(8, RLE8, PAL12))

    # --- TGA written by ImageMagick and PIL.
    convert([src, "-colors", "12", "-type", "Palette", "-compress", "None"], "im-type1.tga")
    convert([src, "-colors", "12", "-type", "Palette", "-compress", "RLE"], "im-type9.tga")
    convert([src, "-colorspace", "Gray", "-compress", "None"], "im-type3.tga")
    convert([src, "-colorspace", "Gray", "-compress", "RLE"], "im-type11.tga")
    opaque.quantize(12).save(os.path.join(OUT, "pil-type1.tga"))
    opaque.quantize(12).save(os.path.join(OUT, "pil-type9.tga"), compression="tga_rle")
    opaque.convert("L").save(os.path.join(OUT, "pil-type3.tga"))
    opaque.convert("L").save(os.path.join(OUT, "pil-type11.tga"), compression="tga_rle")
    opaque.save(os.path.join(OUT, "pil-type10-24bit.tga"), compression="tga_rle")
    translucent.save(os.path.join(OUT, "pil-type2-32bit.tga"))

    # --- TGA laid out by hand.
    def raw(encode, top_down=False, right_to_left=False):
        return b"".join(tga_pixels(encode, top_down, right_to_left))

    write("tga-15bit.tga", tga_file(2, 15, 0x00, raw(lambda x, y: rgb555(x, y, 0))))
    write("tga-16bit-no-alpha.tga", tga_file(2, 16, 0x00, raw(lambda x, y: rgb555(x, y, (x + y) % 2))))
    # Top-down, as ImageMagick (the only decoder here that reads the attribute bit as alpha) reads
    # bottom-up TGA files upside down.
    write("tga-16bit-alpha.tga", tga_file(2, 16, 0x21, raw(lambda x, y: rgb555(x, y, (x + y) % 2), True)))
    # A colour map of 16-bit entries whose first entry is index 10, and an image ID.
    cmap16 = b"".join(rgb555(i, 2 * i, 0) for i in range(12))
    write("tga-type1-first-entry.tga", tga_file(1, 8, 0x20, raw(lambda x, y: bytes((10 + (x * 3 + y) % 12,)), True),
                                                cmap16, 10, 12, 16, image_id=b"hand made"))
    cmap24 = b"".join(bgr(i, 15 - i) for i in range(16))
    write("tga-type9-24bit-map.tga", tga_file(9, 8, 0x00, tga_rle(tga_pixels(lambda x, y: bytes(((x // 3 + y) % 16,)),
                                                                             False, False)), cmap24, 0, 16, 24))
    # A true-colour file that carries a colour map (skipped).
    write("tga-type2-with-map.tga", tga_file(2, 24, 0x00, raw(bgr), cmap24, 0, 16, 24))
    write("twin-type2-without-map.tga", tga_file(2, 24, 0x00, raw(bgr)))
    # The same pictures stored mirrored, with descriptor bit 4.
    write("tga-bottom-left.tga", tga_file(2, 32, 0x08, raw(bgra)))
    write("tga-bottom-right.tga", tga_file(2, 32, 0x18, raw(bgra, False, True)))
    write("tga-top-left.tga", tga_file(2, 24, 0x20, raw(bgr, True)))
    write("tga-top-right.tga", tga_file(2, 24, 0x30, raw(bgr, True, True)))
    # Run-length packets crossing row ends: PIL refuses them and ImageMagick does not mirror, so
    # the mirrored file is checked against ImageMagick's decoding of its top-left twin.
    write("tga-top-left-rle.tga", tga_file(10, 24, 0x20, tga_rle(tga_pixels(blocky, True, False))))
    write("tga-top-right-rle.tga", tga_file(10, 24, 0x30, tga_rle(tga_pixels(blocky, True, True))))
    write("tga-type3-right-to-left.tga", tga_file(3, 8, 0x10, raw(lambda x, y: bytes((x * 30 + y,)), False, True)))
    write("tga-type3-left-to-right.tga", tga_file(3, 8, 0x00, raw(lambda x, y: bytes((x * 30 + y,)))))

    for name, decoder, extra in TABLE:
        try:
            reference(name, decoder, **extra)
        except Exception as error:
            sys.exit(f"{name}: {error}")


TABLE = [
    ("core-8bit.bmp", "pil", {}),
    ("core-24bit.bmp", "pil", {}),
    ("info-1bit.bmp", "pil", {}),
    ("info-4bit.bmp", "pil", {}),
    ("info-rle8-im.bmp", "pil", {}),
    ("v5-32bit-alpha.bmp", "pil", {}),
    ("v5-16bit-565.bmp", "im", {}),
    ("v5-16bit-1555.bmp", "im", {}),
    ("v5-16bit-4444.bmp", "im", {}),
    ("v5-4bit.bmp", "pil", {}),
    ("pil-8bit.bmp", "im", {}),
    ("pil-1bit.bmp", "im", {}),
    ("os2-16-8bit.bmp", "pil", {"twin": "twin-os2-16-8bit.bmp"}),
    ("os2-64-4bit.bmp", "pil", {}),
    ("core-4bit-3byte-palette.bmp", "pil", {}),
    ("info-2bit.bmp", "pil", {"twin": "twin-2bit.bmp"}),
    # PIL pads a short palette with greys; the twin's palette is padded with black instead.
    ("info-4bit-short-palette.bmp", "pil", {"twin": "twin-4bit-short-palette.bmp"}),
    ("info-4bit-topdown.bmp", "pil", {}),
    ("info-24bit-topdown-gap.bmp", "pil", {}),
    ("info-16bit-555.bmp", "im", {}),
    ("info-16bit-bitfields-565.bmp", "im", {}),
    ("info-16bit-alphabitfields-4444.bmp", "im", {"twin": "twin-alphabitfields-4444.bmp"}),
    ("v5-32bit-10-10-10.bmp", "im", {}),
    ("v2-32bit-high-masks.bmp", "im", {"twin": "twin-v2-32bit-high-masks.bmp"}),
    ("v3-32bit-rgba.bmp", "im", {}),
    ("v4-16bit-bgr565-topdown.bmp", "im", {}),
    ("v4-32bit-plain.bmp", "pil", {}),
    # PIL stops at a jump; ImageMagick reads it but shows skipped pixels as palette entry 0.
    ("info-rle4.bmp", "im", {"transparent": rle_skipped(RLE4, 4)}),
    ("info-rle8.bmp", "im", {"transparent": rle_skipped(RLE8, 8)}),
    ("im-type1.tga", "pil", {}),
    ("im-type9.tga", "pil", {}),
    ("im-type3.tga", "pil", {}),
    ("im-type11.tga", "pil", {}),
    ("pil-type1.tga", "pil", {}),
    ("pil-type9.tga", "pil", {}),
    ("pil-type3.tga", "pil", {}),
    ("pil-type11.tga", "pil", {}),
    ("pil-type10-24bit.tga", "pil", {}),
    ("pil-type2-32bit.tga", "pil", {}),
    ("tga-15bit.tga", "pil", {"twin": "tga-16bit-no-alpha.tga"}),
    ("tga-16bit-no-alpha.tga", "pil", {}),
    ("tga-16bit-alpha.tga", "im", {}),
    ("tga-type1-first-entry.tga", "pil", {}),
    ("tga-type9-24bit-map.tga", "pil", {}),
    # PIL refuses a colour map on a true-colour file; the twin has none.
    ("tga-type2-with-map.tga", "pil", {"twin": "twin-type2-without-map.tga"}),
    ("tga-bottom-left.tga", "pil", {}),
    ("tga-bottom-right.tga", "pil", {}),
    ("tga-top-left.tga", "pil", {}),
    ("tga-top-right.tga", "pil", {}),
    ("tga-top-left-rle.tga", "im", {}),
    ("tga-top-right-rle.tga", "im", {"twin": "tga-top-left-rle.tga"}),
    ("tga-type3-left-to-right.tga", "pil", {}),
    ("tga-type3-right-to-left.tga", "pil", {}),
]

if __name__ == "__main__":
    sys.exit(main())
