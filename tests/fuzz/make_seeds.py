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


# --- GIF ------------------------------------------------------------------------------
# Real LZW (the table, its widening and its resets), written as the GIF writer does.

def _gif_lzw(values, m):
    clear, end = 1 << m, (1 << m) + 1
    out = bytearray()
    state = {"acc": 0, "n": 0, "width": m + 1}

    def put(code):
        state["acc"] |= code << state["n"]
        state["n"] += state["width"]
        while state["n"] >= 8:
            out.append(state["acc"] & 0xFF)
            state["acc"] >>= 8
            state["n"] -= 8

    table, free = {}, clear + 2
    put(clear)
    prefix = values[0]
    for v in values[1:]:
        key = (prefix, v)
        if key in table:
            prefix = table[key]
            continue
        put(prefix)
        table[key] = free
        if free == (1 << state["width"]) and state["width"] < 12:
            state["width"] += 1
        free += 1
        prefix = v
        if free > 4093:
            put(clear)
            table, free, state["width"] = {}, clear + 2, m + 1
    put(prefix)
    put(end)
    if state["n"]:
        out.append(state["acc"] & 0xFF)
    return bytes(out)


def _gif_blocks(data, size=255):
    out = bytearray()
    for i in range(0, len(data), size):
        chunk = data[i:i + size]
        out += bytes([len(chunk)]) + chunk
    return bytes(out) + b"\0"


def _gif_table(bits, rng):
    return bytes(rng.randrange(256) for _ in range(3 << bits))


def _gif(width, height, table_bits, rng, *, local=False, interlaced=False, before=b"",
         sig=b"GIF89a", no_table=False, frames=1, block=255):
    m = max(2, table_bits)
    flags = 0x70 | (table_bits - 1)
    head = sig + struct.pack("<HHBBB", width, height, flags if no_table or local else flags | 0x80, 0, 0)
    if not (no_table or local):
        head += _gif_table(table_bits, rng)
    out = bytearray(head + before)
    for _ in range(frames):
        desc = 0x40 if interlaced else 0
        if local:
            desc |= 0x80 | (table_bits - 1)
        out += b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, desc)
        if local:
            out += _gif_table(table_bits, rng)
        values = [rng.randrange(1 << table_bits) if (i // 7) % 2 else (i // 3) % (1 << table_bits)
                  for i in range(width * height)]
        out += bytes([m]) + _gif_blocks(_gif_lzw(values, m), block)
    return bytes(out) + b"\x3b"


def _ext(label, data):
    return b"\x21" + bytes([label]) + _gif_blocks(data)


def gif_seeds():
    rng = random.Random(6)
    seeds = {}
    for bits in range(1, 9):
        seeds[f"table{bits}"] = _gif(13, 7, bits, rng)
    seeds["local"] = _gif(9, 9, 5, rng, local=True)
    seeds["interlaced"] = _gif(11, 19, 8, rng, interlaced=True)
    seeds["gif87a"] = _gif(8, 8, 4, rng, sig=b"GIF87a")
    seeds["no-table-bw"] = _gif(16, 4, 1, rng, no_table=True)
    seeds["extensions"] = _gif(10, 6, 8, rng, before=_ext(0xF9, b"\x04\x2c\x00\x00")
                               + _ext(0xFE, b"a, b, c" * 50)
                               + b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00")
    seeds["two-frames"] = _gif(12, 12, 6, rng, frames=2)
    seeds["small-blocks"] = _gif(20, 10, 8, rng, block=3)
    seeds["noise-resets"] = _gif(90, 90, 8, rng)
    return seeds


# --- TIFF -----------------------------------------------------------------------------

def _tiff_lzw(data):
    out = bytearray()
    state = {"acc": 0, "n": 0, "width": 9}

    def put(code):
        state["acc"] = (state["acc"] << state["width"]) | code
        state["n"] += state["width"]
        while state["n"] >= 8:
            state["n"] -= 8
            out.append((state["acc"] >> state["n"]) & 0xFF)

    table, free = {}, 258
    put(256)
    prefix = data[0]
    for v in data[1:]:
        key = (prefix, v)
        if key in table:
            prefix = table[key]
            continue
        put(prefix)
        table[key] = free
        if free == (1 << state["width"]) - 1 and state["width"] < 12:
            state["width"] += 1
        free += 1
        prefix = v
        if free > 4093:
            put(256)
            table, free, state["width"] = {}, 258, 9
    put(prefix)
    put(257)
    put(257)
    return bytes(out)


_TIFF_SIZES = {1: 1, 2: 1, 3: 2, 4: 4, 5: 8}


def _tiff(fields, strips, *, big=False):
    """fields: (tag, type, values) with ASCII values as bytes; the strip tags are added."""
    e = ">" if big else "<"
    fields = list(fields)
    fields.append((273, 4, [0] * len(strips)))
    fields.append((279, 4, [len(s) for s in strips]))
    fields.sort(key=lambda f: f[0])
    count = len(fields)
    extra_at = 8 + 2 + 12 * count + 4
    blobs, entries = [], []
    pos = extra_at

    def pack(ftype, values):
        if ftype == 2:
            return bytes(values) + b"\0"
        code = {1: "B", 3: "H", 4: "I", 5: "I"}[ftype]
        return struct.pack(e + code * len(values), *values)

    # Strip offsets depend on where the strips land: measure the values first.
    sizes = [len(pack(t, v)) for _, t, v in fields]
    extra = sum((n + 1) & ~1 for n in sizes if n > 4)
    strip_at, at = [], extra_at + extra
    for s in strips:
        strip_at.append(at)
        at += len(s)
    fields = [(t, ty, strip_at if t == 273 else v) for t, ty, v in fields]
    for tag, ftype, values in fields:
        data = pack(ftype, values)
        n = len(values) + (1 if ftype == 2 else 0)
        if ftype == 5:
            n //= 2
        if len(data) <= 4:
            entries.append(struct.pack(e + "HHI", tag, ftype, n) + data + b"\0" * (4 - len(data)))
        else:
            entries.append(struct.pack(e + "HHII", tag, ftype, n, pos))
            blobs.append(data + b"\0" * (len(data) & 1))
            pos += len(blobs[-1])
    head = (b"MM" if big else b"II") + struct.pack(e + "HI", 42, 8) + struct.pack(e + "H", count)
    return head + b"".join(entries) + struct.pack(e + "I", 0) + b"".join(blobs) + b"".join(strips)


def _tiff_rows(width, height, bits, rng):
    row = (width * bits + 7) // 8
    return bytes(rng.randrange(256) if (i // 5) % 2 else (i * 3) & 0xFF for i in range(row * height))


def _tiff_picture(width, height, bps, spp, photometric, rng, *, lzw=False, predictor=False,
                  rows_per_strip=0, big=False, extra=()):
    bits = bps * spp
    rows = _tiff_rows(width, height, bits, rng)
    if predictor:
        step, row = (3 if spp == 3 else 1), (width * bits + 7) // 8
        diff = bytearray(rows)
        for y in range(height):
            for i in range(row - 1, step - 1, -1):
                diff[y * row + i] = (rows[y * row + i] - rows[y * row + i - step]) & 0xFF
        rows = bytes(diff)
    rps = rows_per_strip or height
    row = (width * bits + 7) // 8
    strips = [rows[y * row:(y + rps) * row] for y in range(0, height, rps)]
    if lzw:
        strips = [_tiff_lzw(s) for s in strips]
    fields = [(256, 3, [width]), (257, 3, [height]), (258, 3, [bps] * spp),
              (259, 3, [5 if lzw else 1]), (262, 3, [photometric]), (277, 3, [spp]),
              (278, 4, [rps]), (282, 5, [300, 1]), (283, 5, [300, 1]), (296, 3, [2])]
    if predictor:
        fields.append((317, 3, [2]))
    fields += list(extra)
    return _tiff(fields, strips, big=big)


def tiff_seeds():
    rng = random.Random(7)
    cmap8 = [rng.randrange(256) * 256 for _ in range(768)]
    cmap4 = [rng.randrange(256) * 256 for _ in range(48)]
    return {
        "gray8": _tiff_picture(9, 7, 8, 1, 1, rng),
        "gray8-mm-lzw": _tiff_picture(9, 7, 8, 1, 1, rng, lzw=True, big=True),
        "gray4": _tiff_picture(9, 7, 4, 1, 1, rng),
        "bilevel-white-is-zero": _tiff_picture(17, 5, 1, 1, 0, rng),
        "bilevel-lzw": _tiff_picture(17, 5, 1, 1, 1, rng, lzw=True),
        "palette8": _tiff_picture(9, 7, 8, 1, 3, rng, extra=[(320, 3, cmap8)]),
        "palette8-mm-strips": _tiff_picture(9, 7, 8, 1, 3, rng, big=True, rows_per_strip=2,
                                            extra=[(320, 3, cmap8)]),
        "palette4-lzw": _tiff_picture(9, 7, 4, 1, 3, rng, lzw=True, extra=[(320, 3, cmap4)]),
        "rgb": _tiff_picture(9, 7, 8, 3, 2, rng),
        "rgb-lzw-predictor": _tiff_picture(9, 7, 8, 3, 2, rng, lzw=True, predictor=True),
        "rgb-mm-lzw-strips": _tiff_picture(9, 7, 8, 3, 2, rng, lzw=True, big=True, rows_per_strip=3),
        "ricoh": _tiff_picture(8, 4, 8, 3, 6, rng, extra=[(271, 2, list(b"RICOH"))]),
        "resolution-cm": _tiff_picture(4, 4, 8, 1, 1, rng, extra=[]),
    }


# --- PCX ------------------------------------------------------------------------------

def _pcx_rle(lines):
    out = bytearray()
    i = 0
    while i < len(lines):
        j = i + 1
        while j < len(lines) and lines[j] == lines[i] and j - i < 63:
            j += 1
        if j - i > 1 or lines[i] >= 192:
            out += bytes([192 + j - i, lines[i]])
        else:
            out.append(lines[i])
        i = j
    return bytes(out)


def _pcx(width, height, bits, planes, rng, *, gray=False, stored=False, xmin=0, ymin=0,
         end_palette=None):
    bpl = (width * bits + 7) // 8
    lines = bytes(rng.randrange(256) if (i // 4) % 3 == 0 else (i // 9) & 0xFF
                  for i in range(bpl * planes * height))
    data = lines if stored else b"".join(_pcx_rle(lines[y * bpl * planes:(y + 1) * bpl * planes])
                                          for y in range(height))
    head = struct.pack("<BBBBHHHHHH", 10, 5, 0 if stored else 1, bits, xmin, ymin,
                       xmin + width - 1, ymin + height - 1, 300, 300)
    head += bytes(rng.randrange(256) for _ in range(48)) + b"\0" + bytes([planes])
    head += struct.pack("<HH", bpl, 2 if gray else 1)
    head += b"\0" * (128 - len(head))
    if end_palette is None:
        end_palette = bits == 8 and planes == 1 and not gray
    tail = b"\x0c" + bytes(rng.randrange(256) for _ in range(768)) if end_palette else b""
    return head + data + tail


def pcx_seeds():
    rng = random.Random(8)
    return {
        "mono": _pcx(21, 6, 1, 1, rng),
        "sixteen-planes": _pcx(21, 6, 1, 4, rng),
        "palette256": _pcx(21, 6, 8, 1, rng),
        "gray": _pcx(21, 6, 8, 1, rng, gray=True),
        "truecolour": _pcx(21, 6, 8, 3, rng),
        "truecolour-stored": _pcx(21, 6, 8, 3, rng, stored=True),
        "offset-origin": _pcx(10, 3, 8, 3, rng, xmin=10, ymin=4),
        "two-bits": _pcx(8, 4, 2, 1, rng),
    }


# --- TGA ------------------------------------------------------------------------------

def _tga_rle(values, unit):
    out = bytearray()
    n = len(values) // unit
    i = 0
    while i < n:
        j = i + 1
        if j < n and values[i * unit:(i + 1) * unit] == values[j * unit:(j + 1) * unit]:
            while j < n and j - i < 128 and values[j * unit:(j + 1) * unit] == values[i * unit:(i + 1) * unit]:
                j += 1
            out += bytes([0x80 | (j - i - 1)]) + values[i * unit:(i + 1) * unit]
        else:
            while j < n and j - i < 128 and not (j + 1 < n and values[j * unit:(j + 1) * unit] == values[(j + 1) * unit:(j + 2) * unit]):
                j += 1
            out += bytes([j - i - 1]) + values[i * unit:j * unit]
        i = j
    return bytes(out)


def _tga(width, height, image_type, depth, rng, *, map_bits=0, map_first=0, map_length=0,
         descriptor=0, ident=b"", map_in_true_colour=False):
    base = image_type & 7
    unit = {15: 2, 16: 2, 24: 3, 32: 4}.get(depth, 1) if base == 2 else 1
    row = width * unit if base == 2 else (width * depth + 7) // 8
    pixels = bytearray()
    for y in range(height):
        for i in range(row):
            if base == 1:
                v = map_first + (i + y) % max(1, map_length)
            else:
                v = rng.randrange(256) if (i // 6 + y) % 2 else (i // unit) * 5
            pixels.append(v & 0xFF)
    if image_type & 8:
        pixels = b"".join(_tga_rle(bytes(pixels[y * row:(y + 1) * row]), unit) for y in range(height))
    has_map = base == 1 or map_in_true_colour
    entry = (map_bits + 7) // 8
    cmap = bytes(rng.randrange(256) for _ in range(map_length * entry)) if has_map else b""
    head = struct.pack("<BBBHHBHHHHBB", len(ident), 1 if has_map else 0, image_type,
                       map_first if has_map else 0, map_length if has_map else 0,
                       map_bits if has_map else 0, 0, 0, width, height, depth, descriptor)
    return head + ident + cmap + bytes(pixels)


def tga_seeds():
    rng = random.Random(9)
    seeds = {}
    for depth in (15, 16, 24, 32):
        seeds[f"true{depth}"] = _tga(7, 5, 2, depth, rng)
        seeds[f"true{depth}-rle"] = _tga(7, 5, 10, depth, rng)
    for bits in (15, 16, 24, 32):
        seeds[f"mapped-{bits}"] = _tga(7, 5, 1, 8, rng, map_bits=bits, map_length=40)
    seeds["mapped-rle-first-index"] = _tga(9, 4, 9, 8, rng, map_bits=24, map_first=30, map_length=50)
    seeds["mapped-4bit"] = _tga(9, 4, 1, 4, rng, map_bits=24, map_length=16)
    seeds["gray8"] = _tga(9, 4, 3, 8, rng, ident=b"seed")
    seeds["gray8-rle"] = _tga(9, 4, 11, 8, rng)
    seeds["gray1"] = _tga(19, 4, 3, 1, rng)
    for d in (0x10, 0x20, 0x30):
        seeds[f"origin-{d:02x}"] = _tga(6, 3, 10, 24, rng, descriptor=d)
    seeds["map-in-true-colour"] = _tga(5, 4, 2, 24, rng, map_bits=24, map_length=7, map_in_true_colour=True)
    return seeds


GENERATORS = {
    "bmp": bmp_seeds,
    "jpeg": jpeg_seeds,
    "album": album_seeds,
    "gif": gif_seeds,
    "tiff": tiff_seeds,
    "pcx": pcx_seeds,
    "tga": tga_seeds,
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
