#!/usr/bin/env python3
"""Makes the Windows icons of the window program from its PNG pictures.

    windows_icons.py OUT.ico PNG [PNG ...]

Each PNG (8 bits a sample, palette or RGBA, as scripts/draw_pictures.py
writes them) becomes one image of the .ico, as a 32-bit bitmap with its alpha
and a mask, which every Windows since XP reads. Plain Python, no libraries.
"""

import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"windows_icons.py: {path}: not a PNG file")
    at, chunks = 8, {}
    idat = b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IDAT":
            idat += body
        else:
            chunks[kind] = body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"])
    if depth != 8 or colour not in (3, 6) or interlace != 0:
        sys.exit(f"windows_icons.py: {path}: only 8-bit palette or RGBA pictures, not interlaced")
    step = 1 if colour == 3 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - step] if x >= step else 0
            up = previous[x]
            corner = previous[x - step] if x >= step else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[x] = (line[x] + predictor) & 0xFF
        rows.append(bytes(line))
        previous = line
    pixels = []
    if colour == 3:
        palette = chunks[b"PLTE"]
        alpha = chunks.get(b"tRNS", b"")
        for line in rows:
            out = []
            for index in line:
                r, g, b = palette[3 * index:3 * index + 3]
                a = alpha[index] if index < len(alpha) else 255
                out.append((r, g, b, a))
            pixels.append(out)
    else:
        for line in rows:
            pixels.append([tuple(line[x:x + 4]) for x in range(0, stride, 4)])
    return width, height, pixels


def icon_image(width, height, pixels):
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((b, g, r, a)) for line in reversed(pixels) for (r, g, b, a) in line)
    mask_stride = ((width + 31) // 32) * 4
    mask = b""
    for line in reversed(pixels):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(line):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + colour + mask


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: windows_icons.py OUT.ico PNG [PNG ...]")
    images = [read_png(path) for path in sys.argv[2:]]
    blobs = [icon_image(*image) for image in images]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for (width, height, _), blob in zip(images, blobs):
        out += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    open(sys.argv[1], "wb").write(out + b"".join(blobs))


if __name__ == "__main__":
    main()
