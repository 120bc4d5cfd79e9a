#!/usr/bin/env python3
"""Build the seed corpus of the fuzz targets (fuzz/corpus/<target>/) from the default font.

Every file kind the readers take is made from data/default.8xfont with fontconv, then cut at each
of its structural boundaries (the end of a header, a line, a glyph, a row of pixels), so that the
fuzzer starts from real files and from every way one can end early. The paste forms of glyphclip_fuzz
are made from the font's text art: a glyph, two and all 256 in each form.

Usage:
    tools/make_fuzz_corpus.py --fontconv build/bin/fontconv [--font data/default.8xfont] [--out fuzz/corpus]
"""

import argparse
import hashlib
import os
import shutil
import struct
import subprocess
import tempfile
import zlib


def convert(fontconv, font, folder, name, *options):
    out = os.path.join(folder, name)
    subprocess.run([fontconv, *options, "--", font, out], check=True)
    with open(out, "rb") as f:
        return f.read()


def line_ends(data, newline):
    """The offsets just after each line end."""
    ends, at = [], data.find(newline)
    while at >= 0:
        ends.append(at + len(newline))
        at = data.find(newline, at + len(newline))
    return ends


def fonttext_seeds(text):
    ends = line_ends(text, b"\n")
    cuts = [ends[0], ends[34], ends[35 * 128 - 1], ends[35 * 255 - 1], ends[-2], len(text) - 1, ends[-2] + 2]
    seeds = {"full": text, "lf": text.replace(b"\r\n", b"\n"), "ctrlz": text[: ends[100]] + b"\x1a" + text[ends[100]:]}
    seeds.update({f"cut{c}": text[:c] for c in cuts})
    return seeds


def compiled_seeds(program):
    cuts = [11, 53, 55, 60, 68, 74, 85, 92, 1877, 1878]
    seeds = {"full": program}
    seeds.update({f"cut{c}": program[:c] for c in cuts})
    return seeds


def bitmap_seeds(pictures):
    seeds = {}
    for name, picture in pictures.items():
        seeds[name] = picture
        offset = int.from_bytes(picture[10:14], "little")  # where the pixels start
        if name in ("mono1", "colour1"):
            row = (len(picture) - offset) // 129
            for c in (14, 54, offset, offset + row * 64, len(picture) - 1):
                seeds[f"{name}-cut{c}"] = picture[:c]
    return seeds


def picturegrid_seeds(sheets):
    """The font sheet PNG behind the 8 bytes of its grid (cells of 6 x 8 pixels from (1, 1) at scale 1,
    the first for character 0, threshold 50), and cut after its header and halfway."""
    grid = bytes([5, 7, 1, 1, 0, 0, 0, 50])
    seeds = {}
    for name, picture in sheets.items():
        seeds[name] = grid + picture
    picture = sheets["sheet1"]
    for c in (33, len(picture) // 2):
        seeds[f"sheet1-cut{c}"] = grid + picture[:c]
    # The same picture as 16 cells of 24 x 32 pixels at scale 4 from character 32.
    seeds["sheet4-cells"] = bytes([23, 31, 4, 4, 0, 3, 32, 50]) + sheets["sheet4"]
    return seeds


def bdf_seeds(bdf):
    ends = line_ends(bdf, b"\n")
    lines = bdf.split(b"\n")

    def after(keyword, nth=1):
        count = 0
        for i, line in enumerate(lines):
            if line.startswith(keyword):
                count += 1
                if count == nth:
                    return ends[i]
        raise ValueError(keyword)

    first_bitmap = after(b"BITMAP")
    cuts = [after(b"STARTFONT"), after(b"FONTBOUNDINGBOX"), after(b"ENDPROPERTIES"), after(b"CHARS"),
            after(b"ENCODING"), first_bitmap, first_bitmap + 1, after(b"ENDCHAR"), after(b"ENDCHAR", 128),
            after(b"ENDCHAR", 256), len(bdf) - 1]
    seeds = {"full": bdf}
    seeds.update({f"cut{c}": bdf[:c] for c in cuts})
    # The font in 8-bit code pages (each glyph encoded by its index), in a font-specific encoding and
    # in a registry that names no code page: the paths that place glyphs through a code page.
    for name, registry, encoding in (("ISO8859-7", "ISO8859", "7"), ("KOI8-R", "KOI8", "R"),
                                     ("MICROSOFT-CP1251", "MICROSOFT", "CP1251"),
                                     ("ISO8859-15", "ISO8859", "15"), ("own-encoding-0", "FontSpecific", "0"),
                                     ("ISO8859-99", "ISO8859", "99"), ("GB2312.1980-0", "GB2312.1980", "0")):
        seeds[name] = recoded(bdf, registry, encoding)
    return seeds


def recoded(bdf, registry, encoding):
    """The font with the given CHARSET_REGISTRY and CHARSET_ENCODING, glyph charNNN encoded NNN."""
    out, index = [], None
    for line in bdf.split(b"\n"):
        if line.startswith(b"CHARSET_REGISTRY "):
            line = b'CHARSET_REGISTRY "%s"' % registry.encode()
        elif line.startswith(b"CHARSET_ENCODING "):
            line = b'CHARSET_ENCODING "%s"' % encoding.encode()
        elif line.startswith(b"STARTCHAR char"):
            index = int(line[len(b"STARTCHAR char"):])
        elif line.startswith(b"ENCODING ") and index is not None:
            line = b"ENCODING %d" % index
        out.append(line)
    return b"\n".join(out)


def text_glyphs(art):
    """The glyphs of fontconv's text art, in order: each its code line and its 7 rows of '#' and '.'."""
    blocks = art.decode("utf-8").split("\n\n")
    return [block.split("\n") for block in blocks if block.strip()]


def row_bytes(rows):
    """A glyph's rows as the editor's private clipboard form carries them: column 0 in bit 4."""
    return bytes(sum(16 >> c for c, dot in enumerate(row) if dot == "#") for row in rows)


def png(width, height, dark, scale):
    """A grey PNG of the glyphs' dots, `dark` giving whether a dot is set, each dot scale x scale pixels."""
    rows = b""
    for y in range(height * scale):
        rows += b"\0" + bytes(0 if dark(x // scale, y // scale) else 255 for x in range(width * scale))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width * scale, height * scale, 8, 0, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) +
            chunk(b"IEND", b""))


def glyphclip_seeds(art):
    """Each paste form behind its mode byte (0 the private data, 1 text, 2 a picture, 3 a paste from a
    clipboard offering the forms of the next byte's bits: 1 private, 2 text, 4 PNG): of the glyphs
    of characters 65 and 66, one glyph, and the whole font."""
    glyphs = text_glyphs(art)
    two = glyphs[65:67]

    def private(chosen):
        return bytes([1, len(chosen) - 1]) + b"".join(
            bytes([int(g[0].split(" ")[0])]) + row_bytes(g[1:8]) for g in chosen)

    def text(chosen):
        return "".join("\n".join(g) + "\n\n" for g in chosen).encode("utf-8")

    def picture(chosen, scale):
        def dark(x, y):
            return x % 6 < 5 and chosen[x // 6][1 + y][x % 6] == "#"
        return png(6 * len(chosen) - 1, 7, dark, scale)

    seeds = {
        "private-2": b"\0" + private(two),
        "private-1": b"\0" + private(two[:1]),
        "private-256": b"\0" + private(glyphs),
        "text-2": b"\1" + text(two),
        "text-2-crlf": b"\1" + text(two).replace(b"\n", b"\r\n"),
        "text-256": b"\1" + text(glyphs),
        "picture-2": b"\2" + picture(two, 1),
        "picture-2-scale3": b"\2" + picture(two, 3),
        "paste-private": b"\3\7" + private(two),
        "paste-text": b"\3\6" + text(two),
        "paste-picture": b"\3\4" + picture(two, 2),
    }
    return seeds


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--fontconv", required=True)
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--font", default=os.path.join(top, "data", "default.8xfont"))
    parser.add_argument("--out", default=os.path.join(top, "fuzz", "corpus"))
    args = parser.parse_args()
    font = os.path.abspath(args.font)

    with tempfile.TemporaryDirectory() as folder:
        conv = lambda name, *options: convert(os.path.abspath(args.fontconv), font, folder, name, *options)
        pictures = {f"mono{s}": conv(f"mono{s}.bmp", "--scale", str(s)) for s in (1, 2, 3, 4)}
        pictures.update({f"colour{s}": conv(f"colour{s}.bmp", "--scale", str(s), "--color") for s in (1, 2)})
        corpora = {
            "fonttext_fuzz": fonttext_seeds(conv("font.8xfont")),
            "compiled_fuzz": compiled_seeds(conv("font.8xp", "--name", "DEFAULT")),
            "sheetbitmap_fuzz": bitmap_seeds(pictures),
            "bdf_fuzz": bdf_seeds(conv("font.bdf")),
            "picturegrid_fuzz": picturegrid_seeds({f"sheet{s}": conv(f"sheet{s}.png", "--scale", str(s)) for s in (1, 4)}),
            "glyphclip_fuzz": glyphclip_seeds(subprocess.run([os.path.abspath(args.fontconv), "--text-art", "--", font],
                                                             check=True, capture_output=True).stdout),
        }
    for target, seeds in corpora.items():
        folder = os.path.join(args.out, target)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        for name, data in seeds.items():
            digest = hashlib.sha1(data).hexdigest()[:8]
            with open(os.path.join(folder, f"{name}-{digest}"), "wb") as f:
                f.write(data)
        print(f"{target}: {len(seeds)} seeds")


if __name__ == "__main__":
    main()
