#!/usr/bin/env python3
"""Writes the seed inputs of a fuzz target: small files that reach every branch of its
reader, so the fuzzer starts from valid structure instead of noise.

    make_seeds.py FORMAT OUTDIR

Each format has one generator below; a new reader adds its own and registers it in
GENERATORS. Only the standard library is used.
"""
import os
import random
import struct
import sys


# --- BMP ------------------------------------------------------------------------------

def _stride(bits, width):
    return ((bits * width + 31) // 32) * 4


def _bmp(width, height, bits, pixels, *, header=40, compression=0, palette=(), used=0,
         masks=None, masks_behind=False, gap=0, zero_offset=False, image_bytes=None):
    entry = 3 if header == 12 else 4
    table = b"".join(bytes(e[:entry]) for e in palette)
    mask_bytes = struct.pack("<3I", *masks) if masks and masks_behind else b""
    offset = 14 + header + len(mask_bytes) + len(table) + gap
    if header == 12:
        info = struct.pack("<IHHHH", 12, width & 0xFFFF, height & 0xFFFF, 1, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", header, width, height, 1, bits, compression,
                           len(pixels) if image_bytes is None else image_bytes, 2835, 2835,
                           used, 0)
        if header >= 52:
            info += struct.pack("<3I", *(masks or (0, 0, 0)))
        info += b"\0" * (header - len(info))
    head = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, 0 if zero_offset else offset)
    return head + info + mask_bytes + table + b"\xee" * gap + bytes(pixels)


def _palette(n, rng):
    return [(rng.randrange(256), rng.randrange(256), rng.randrange(256), 0) for _ in range(n)]


def _rows(width, height, bits, rng, colours):
    stride = _stride(bits, width)
    out = bytearray(stride * height)
    for y in range(height):
        for x in range(width):
            v = rng.randrange(colours) if bits <= 8 else 0
            if bits == 8:
                out[y * stride + x] = v
            elif bits == 4:
                out[y * stride + x // 2] |= v << (0 if x & 1 else 4)
            elif bits == 1:
                out[y * stride + x // 8] |= (v & 1) << (7 - (x & 7))
        if bits > 8:
            for i in range((bits // 8) * width):
                out[y * stride + i] = rng.randrange(256)
    return bytes(out)


def _rle(bits, width, height, rng):
    """Run-length codes using every escape: runs, absolute copies of odd and even length,
    end of line in mid-row, a delta, and end of bitmap."""
    top = 255 if bits == 8 else 15
    out = bytearray()
    for y in range(height):
        x = 0
        while x < width:
            left = width - x
            kind = rng.randrange(4)
            if kind == 0 and left >= 3:
                n = rng.randrange(3, min(left, 40) + 1)
                out += bytes((0, n))
                count = n if bits == 8 else (n + 1) // 2
                out += bytes(rng.randrange(256) for _ in range(count))
                if count & 1:
                    out.append(0)
                x += n
            elif kind == 1 and y + 1 < height and left > 2:
                out += bytes((0, 2, 1, 1))  # delta one right, one up
                y += 1
                x += 1
            elif kind == 2 and x > 0:
                break  # end of line in mid-row
            else:
                n = rng.randrange(1, min(left, 30) + 1)
                out += bytes((n, rng.randrange(256) if bits == 4 else rng.randrange(top + 1)))
                x += n
        out += bytes((0, 0))
    out += bytes((0, 1))
    return bytes(out)


def bmp_seeds():
    rng = random.Random(1)
    seeds = {}
    for bits, colours in ((1, 2), (4, 16), (8, 256)):
        pal = _palette(colours, rng)
        seeds[f"pal{bits}"] = _bmp(7, 5, bits, _rows(7, 5, bits, rng, colours), palette=pal)
        seeds[f"pal{bits}-topdown"] = _bmp(7, -5, bits, _rows(7, 5, bits, rng, colours), palette=pal)
        seeds[f"pal{bits}-os2"] = _bmp(7, 5, bits, _rows(7, 5, bits, rng, colours), header=12,
                                       palette=pal)
        seeds[f"pal{bits}-v5"] = _bmp(7, 5, bits, _rows(7, 5, bits, rng, colours), header=124,
                                      palette=pal)
    short = _palette(20, rng)
    seeds["pal8-used20"] = _bmp(9, 4, 8, _rows(9, 4, 8, rng, 20), palette=short, used=20)
    seeds["pal8-used300"] = _bmp(9, 4, 8, _rows(9, 4, 8, rng, 256), palette=_palette(300, rng), used=300)
    seeds["pal8-gap"] = _bmp(9, 4, 8, _rows(9, 4, 8, rng, 20), palette=short, used=20, gap=13)
    seeds["pal8-offset0"] = _bmp(9, 4, 8, _rows(9, 4, 8, rng, 20), palette=short, used=20,
                                 zero_offset=True)
    seeds["pal8-imagebytes0"] = _bmp(9, 4, 8, _rows(9, 4, 8, rng, 20), palette=short, used=20,
                                     image_bytes=0)
    seeds["pal4-used5"] = _bmp(9, 4, 4, _rows(9, 4, 4, rng, 5), palette=_palette(5, rng), used=5)
    for n in range(3):
        seeds[f"rle8-{n}"] = _bmp(23, 9, 8, _rle(8, 23, 9, rng), compression=1,
                                  palette=_palette(256, rng))
        seeds[f"rle4-{n}"] = _bmp(23, 9, 4, _rle(4, 23, 9, rng), compression=2,
                                  palette=_palette(16, rng))
    seeds["rle8-gap"] = _bmp(23, 9, 8, _rle(8, 23, 9, rng), compression=1,
                             palette=_palette(256, rng), gap=5)
    seeds["rgb24"] = _bmp(7, 5, 24, _rows(7, 5, 24, rng, 0))
    seeds["rgb24-topdown"] = _bmp(7, -5, 24, _rows(7, 5, 24, rng, 0))
    seeds["rgb24-os2"] = _bmp(7, 5, 24, _rows(7, 5, 24, rng, 0), header=12)
    seeds["rgb24-v4"] = _bmp(7, 5, 24, _rows(7, 5, 24, rng, 0), header=108)
    seeds["rgb24-table"] = _bmp(7, 5, 24, _rows(7, 5, 24, rng, 0), palette=_palette(8, rng), used=8)
    seeds["rgb16-555"] = _bmp(7, 5, 16, _rows(7, 5, 16, rng, 0))
    seeds["rgb16-565"] = _bmp(7, 5, 16, _rows(7, 5, 16, rng, 0), compression=3,
                              masks=(0xF800, 0x07E0, 0x001F), masks_behind=True)
    seeds["rgb16-565-h56"] = _bmp(7, 5, 16, _rows(7, 5, 16, rng, 0), header=56, compression=3,
                                  masks=(0xF800, 0x07E0, 0x001F))
    seeds["rgb16-231-v5"] = _bmp(7, -5, 16, _rows(7, 5, 16, rng, 0), header=124, compression=3,
                                 masks=(0x30, 0x0E, 0x01))
    seeds["rgb32"] = _bmp(7, 5, 32, _rows(7, 5, 32, rng, 0))
    seeds["rgb32-xbgr-v4"] = _bmp(7, 5, 32, _rows(7, 5, 32, rng, 0), header=108, compression=3,
                                  masks=(0xFF, 0xFF00, 0xFF0000))
    seeds["rgb32-101010-h52"] = _bmp(7, 5, 32, _rows(7, 5, 32, rng, 0), header=52, compression=3,
                                     masks=(0x3FF00000, 0xFFC00, 0x3FF))
    return seeds


# --- JPEG -----------------------------------------------------------------------------
# Flat pictures built marker by marker: every block codes a DC difference of 0 and an
# end-of-block, each with the one 1-bit code of its table.

def _jseg(marker, payload):
    return b"\xff" + bytes([marker]) + struct.pack(">H", len(payload) + 2) + payload


def _jbits(count, bits_per_block):
    """count blocks of zero bits, padded with ones to a whole byte."""
    n = count * bits_per_block
    data = bytearray(b"\x00" * (n // 8))
    if n % 8:
        data.append(0xFF >> (n % 8))
    return bytes(data)


def _jpeg(width, height, comps, *, progressive=False, jfif=None, adobe=None, restart=0):
    """comps: list of (h, v) sampling factors. jfif: (unit, x, y). adobe: transform."""
    out = b"\xff\xd8"
    if jfif is not None:
        unit, xd, yd = jfif
        out += _jseg(0xE0, b"JFIF\x00\x01\x01" + bytes([unit]) + struct.pack(">HH", xd, yd) + b"\x00\x00")
    if adobe is not None:
        out += _jseg(0xEE, b"Adobe" + struct.pack(">HHHB", 100, 0, 0, adobe))
    out += _jseg(0xDB, b"\x00" + b"\x01" * 64)
    frame = struct.pack(">BHHB", 8, height, width, len(comps))
    for i, (h, v) in enumerate(comps):
        frame += bytes([i + 1, (h << 4) | v, 0])
    out += _jseg(0xC2 if progressive else 0xC0, frame)
    dc = bytes([0x00]) + bytes([1] + [0] * 15) + b"\x00"
    ac = bytes([0x10]) + bytes([1] + [0] * 15) + b"\x00"
    out += _jseg(0xC4, dc + ac)
    hmax = max(h for h, _ in comps)
    vmax = max(v for _, v in comps)
    mcux = -(-width // (8 * hmax))
    mcuy = -(-height // (8 * vmax))
    per_mcu = sum(h * v for h, v in comps)

    def scan(ids, ss, se):
        body = bytes([len(ids)])
        for i in ids:
            body += bytes([i + 1, 0x00])
        return _jseg(0xDA, body + bytes([ss, se, 0]))

    if not progressive:
        if restart:
            out += _jseg(0xDD, struct.pack(">H", restart))
        out += scan(range(len(comps)), 0, 63)
        mcus = mcux * mcuy
        if restart:
            done, rst = 0, 0
            while done < mcus:
                n = min(restart, mcus - done)
                out += _jbits(n * per_mcu, 2)
                done += n
                if done < mcus:
                    out += bytes([0xFF, 0xD0 + rst % 8])
                    rst += 1
        else:
            out += _jbits(mcus * per_mcu, 2)
    else:
        out += scan(range(len(comps)), 0, 0) + _jbits(mcux * mcuy * per_mcu, 1)
        for i, (h, v) in enumerate(comps):
            bw = -(-(-(-width * h // hmax)) // 8)
            bh = -(-(-(-height * v // vmax)) // 8)
            out += scan([i], 1, 63) + _jbits(bw * bh, 1)
    return out + b"\xff\xd9"


def jpeg_seeds():
    gray = [(1, 1)]
    ycc420 = [(2, 2), (1, 1), (1, 1)]
    four = [(1, 1)] * 4
    return {
        "gray_72dpi": _jpeg(8, 8, gray, jfif=(1, 72, 72)),
        "gray_dpcm": _jpeg(5, 3, gray, jfif=(2, 28, 28)),
        "ycc420": _jpeg(16, 16, ycc420, jfif=(0, 1, 1)),
        "ycc444_odd": _jpeg(17, 9, [(1, 1)] * 3),
        "rgb_adobe": _jpeg(9, 9, [(1, 1)] * 3, adobe=0),
        "cmyk_adobe": _jpeg(5, 2, four, adobe=0),
        "ycck_adobe": _jpeg(8, 8, four, adobe=2),
        "progressive_gray": _jpeg(16, 8, gray, progressive=True),
        "progressive_ycc": _jpeg(24, 16, ycc420, progressive=True, jfif=(1, 300, 150)),
        "restarts": _jpeg(32, 16, gray, restart=1),
        "restarts_ycc": _jpeg(48, 16, ycc420, restart=2),
        "two_components": _jpeg(8, 8, [(1, 1)] * 2),
    }


# --- Album container ------------------------------------------------------------------
# "PALM" header, 288-byte records, 24-bit thumbnail blocks behind all declared records.

def _thumb(width, height, rng, bits=24, colours=0):
    stride = _stride(bits, width)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, stride * height,
                       2835, 2835, colours, 0)
    table = bytes(rng.randrange(256) for _ in range(4 * colours))
    return info + table + bytes(rng.randrange(256) for _ in range(stride * height))


def _record(path, blob_offset, blob, *, base=0, description=b"", marked=0, effect=0):
    width, height = struct.unpack_from("<ii", blob, 4) if len(blob) >= 12 else (0, 0)
    return (struct.pack("<ii", 1234, 946684800) + path.ljust(128, b"\0")[:128] +
            description.ljust(128, b"\0")[:128] +
            struct.pack("<HHHHIHHIHH", base, 24, width * 4, height * 4, blob_offset,
                        width & 0xFFFF, height & 0xFFFF, len(blob), marked, effect))


def _album(entries, *, description=b"Seeds", declared=None):
    """entries: (path, blob, keyword options of _record)."""
    count = len(entries) if declared is None else declared
    records, blobs = b"", b""
    for path, blob, options in entries:
        records += _record(path, len(blobs), blob, **options)
        blobs += blob
    area = 144 + 288 * count
    records = records.ljust(288 * count, b"\0")[:288 * count]
    head = struct.pack("<4sIII", b"PALM", area + len(blobs), count, area)
    return head + description.ljust(128, b"\0")[:128] + records + blobs


def album_seeds():
    rng = random.Random(7)
    small = [_thumb(w, h, rng) for w, h in ((1, 1), (3, 2), (5, 4), (7, 1))]
    seeds = {
        "empty": _album([]),
        "one": _album([(b"c:\\photos\\a.jpg", small[0], {})]),
        "bases": _album([(b"c:\\a.jpg", small[1], {"base": 0}),
                         (b"photos\\b.jpg", small[2], {"base": 1}),
                         (b"c:\\c.jpg", small[1], {"base": 2}),
                         (b"d.jpg", small[0], {"base": 3}),
                         (b"x" * 127, small[3], {"base": 1})]),
        "edit": _album([(b"c:\\fx\\%d.bmp" % i, small[i % 4],
                         {"description": b"Effect %d" % i, "effect": i, "marked": i & 1})
                        for i in range(6)]),
        "faces": _album([(b"get.bmp", small[2], {}), (b"c:\\f\\get1.bmp", small[1], {}),
                         (b"a:get2.bmp", small[3], {})], description=b"Faces"),
        "indexed": _album([(b"c:\\i.bmp", _thumb(6, 3, rng, 8, 4), {}),
                           (b"c:\\j.bmp", _thumb(9, 2, rng, 1, 2), {}),
                           (b"c:\\k.bmp", _thumb(3, 3, rng, 4, 0), {})]),
        # The header declares more records than follow; the blobs lie behind all of them.
        "declared8": _album([(b"c:\\a.jpg", small[0], {}), (b"c:\\b.jpg", small[1], {})],
                            declared=8),
    }
    lying = bytearray(_album([(b"c:\\a.jpg", small[1], {}), (b"c:\\b.jpg", small[2], {})]))
    struct.pack_into("<I", lying, 144 + 280, 0xFFFFFFF0)  # a size near 4 GiB
    seeds["lying-size"] = bytes(lying)
    return seeds


GENERATORS = {
    "bmp": bmp_seeds,
    "jpeg": jpeg_seeds,
    "album": album_seeds,
}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in GENERATORS:
        sys.stderr.write("usage: make_seeds.py {%s} OUTDIR\n" % ",".join(sorted(GENERATORS)))
        return 2
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for name, data in GENERATORS[sys.argv[1]]().items():
        with open(os.path.join(out, name + "." + sys.argv[1]), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
