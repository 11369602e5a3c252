#!/usr/bin/python3
"""Makes the damaged files that the drop test gives the editor, into FOLDER, and prints their
names in the order they are dropped (one per line). Everything is derived from pictures Pillow
writes and from fixed bytes, so every run makes the same files.

  damaged_files.py FOLDER

Kinds: empty files; files cut after their first bytes or in the middle; single bits flipped
where the format notices (signatures, checksummed chunks, header fields); headers that declare
huge pictures over a few bytes of data; valid pictures past the editor's size limit; other
files with a picture's extension; a folder, a dangling link, a file without read permission
(root reads it all the same, so its bytes are damaged too) and, last, a FIFO.
"""
import io
import os
import random
import struct
import sys
import zlib

from PIL import Image


def picture(fmt, size=(40, 30)):
    image = Image.new("RGB", size, (250, 240, 10))
    for x in range(size[0]):
        image.putpixel((x, (x * 3) % size[1]), (0, 0, 255))
    out = io.BytesIO()
    image.save(out, fmt)
    return out.getvalue()


def flip(data, offset, bit=0):
    data = bytearray(data)
    data[offset] ^= 1 << bit
    return bytes(data)


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def png_declaring(width, height):
    """A PNG whose header declares width x height, with one small IDAT."""
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    idat = zlib.compress(b"\0" * 64)
    return b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) + png_chunk(b"IDAT", idat) + png_chunk(b"IEND", b"")


def bmp_declaring(width, height):
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, 0, 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + 40 + 64, 0, 0, 54) + info + b"\x10" * 64


def tga_declaring(width, height):
    return struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 24, 0) + b"\x20" * 64


def gif_declaring(width, height):
    screen = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80, 0, 0) + b"\0\0\0\xff\xff\xff"
    frame = b"," + struct.pack("<HHHHB", 0, 0, width, height, 0) + b"\x02\x02\x44\x01\x00;"
    return screen + frame


def jpeg_declaring(width, height):
    good = picture("JPEG")
    at = good.index(b"\xff\xc0") + 5  # SOF0: length (2), precision (1), then height, width
    return good[:at] + struct.pack(">HH", height, width) + good[at + 4:]


def dds_declaring(width, height):
    header = struct.pack("<7I", 124, 0x100F, height, width, width * 4, 0, 1) + b"\0" * 44
    pixel_format = struct.pack("<8I", 32, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)
    return b"DDS " + header + pixel_format + struct.pack("<5I", 0x1000, 0, 0, 0, 0) + b"\x55" * 64


def gif_image_descriptor(gif):
    """The offset of the first image descriptor (10 bytes, then a local table, then the code size)."""
    at = 13 + (3 << ((gif[10] & 7) + 1) if gif[10] & 0x80 else 0)
    while gif[at] == 0x21:  # extensions: introducer, label, then sub-blocks up to an empty one
        at += 2
        while gif[at] != 0:
            at += gif[at] + 1
        at += 1
    assert gif[at] == 0x2C
    return at


def cases():
    png, bmp, jpg, gif = picture("PNG"), picture("BMP"), picture("JPEG"), picture("GIF")
    tga, webp, tif, jp2 = picture("TGA"), picture("WEBP"), picture("TIFF"), picture("JPEG2000")
    ppm = b"P3\n40 30\n255\n" + b"250 240 10\n" * 1200
    rng = random.Random(20240601)
    yield "empty.png", b""
    yield "empty.bmp", b""
    yield "empty.jpg", b""
    for name, data in [("png", png), ("bmp", bmp), ("jpg", jpg), ("gif", gif), ("tga", tga), ("webp", webp),
                       ("tif", tif), ("jp2", jp2), ("ppm", ppm)]:
        yield "cut-after-12-bytes." + name, data[:12]
    yield "cut-in-the-middle.png", png[: len(png) // 2]
    yield "cut-in-the-middle.gif", gif[:30]
    yield "cut-in-the-middle.webp", webp[: len(webp) // 2]
    yield "bit-in-signature.png", flip(png, 1)
    yield "bit-in-header.png", flip(png, 19, 3)  # the width, under the header's checksum
    yield "bit-in-pixels.png", flip(png, png.index(b"IDAT") + 10, 5)  # under the data's checksum
    yield "bit-in-signature.gif", flip(gif, 0, 1)
    yield "bit-in-fourcc.webp", flip(webp, 8)
    yield "bit-in-chunk-size.webp", flip(webp, 17, 7)
    yield "bit-in-start-marker.jpg", flip(jpg, 1, 5)
    yield "bit-in-frame-marker.jpg", flip(jpg, jpg.index(b"\xff\xc0") + 1, 4)
    yield "bit-in-signature.bmp", flip(bmp, 0)
    yield "bit-in-depth.bmp", flip(bmp, 28, 1)  # 24 bits per pixel become 26
    yield "bit-in-byte-order.tif", flip(tif, 0, 3)
    yield "bit-in-type.tga", flip(tga, 2, 6)  # image type 2 becomes 66
    yield "bit-in-magic.ppm", flip(ppm, 1, 3)
    yield "bit-in-signature.jp2", flip(jp2, 5)
    yield "huge-declared.png", png_declaring(100000, 100000)
    yield "huge-declared.bmp", bmp_declaring(30000, 30000)
    yield "huge-declared.tga", tga_declaring(65535, 65535)
    yield "huge-declared.gif", gif_declaring(65535, 65535)
    yield "huge-declared.jpg", jpeg_declaring(65000, 65000)
    yield "huge-declared.dds", dds_declaring(1 << 20, 1 << 20)
    yield "huge-declared.ppm", b"P3\n100000 100000\n255\n1 2 3\n"
    yield "past-the-limit.png", picture("PNG", (1025, 4))
    yield "past-the-limit.bmp", picture("BMP", (3, 1100))
    yield "text.png", b"not a picture, only some words of text\n" * 4
    yield "page.gif", b"<!DOCTYPE html><html><body>a page</body></html>\n" * 2
    yield "sound.bmp", b"RIFF\x24\x08\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00" + b"\0" * 64
    yield "archive.tif", b"PK\x03\x04\x14\x00\x00\x00\x08\x00" + bytes(rng.randrange(256) for _ in range(200))
    with open("/bin/true", "rb") as program:
        yield "program.jpg", program.read(4096)
    yield "document.webp", b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\n" * 3
    yield "words.tga", b"not a picture, only some words of text\n" * 4
    yield "folder.png", "folder"
    yield "dangling.png", "dangling"
    yield "unreadable.png", "unreadable"
    # A code size of 10 bits in place of 2: no row of the image decodes.
    yield "bit-in-code-size.gif", flip(gif, gif_image_descriptor(gif) + 10, 3)
    yield "fifo.png", "fifo"


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, data in cases():
        path = os.path.join(folder, name)
        if data == "folder":
            os.mkdir(path)
        elif data == "dangling":
            os.symlink(os.path.join(folder, "nothing-here.png"), path)
        elif data == "unreadable":
            with open(path, "wb") as f:
                f.write(picture("PNG")[:40])
            os.chmod(path, 0)
        elif data == "fifo":
            os.mkfifo(path)
        else:
            with open(path, "wb") as f:
                f.write(data)
        print(name)


if __name__ == "__main__":
    main()
