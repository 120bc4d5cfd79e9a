#!/usr/bin/env python3
"""Build data/default.8xfont, the font the editor loads at start, and a picture of it.

The printable ASCII and Latin-1 shapes come from the public-domain X11 misc-fixed 5x7 font
(Debian's xfonts-base). Its cell is 5 dots wide and 7 high with 6 rows of ascent and 1 of
descent, which is exactly our glyph: row 0 is its top row, rows 0..5 hold the capitals, rows 2..5
the lower case and row 6 the descenders. Every other character is drawn here, as data.

Usage:
    tools/make_default_font.py [--font 5x7-ISO8859-1.pcf.gz|file.bdf] [--out data/default.8xfont]
                               [--png /tmp/default-font.png]

A .pcf.gz font is turned into BDF with pcf2bdf (Debian package pcf2bdf). Only the standard library
of python3 is needed besides.
"""

import argparse
import os
import re
import struct
import subprocess
import sys
import zlib

ROWS, COLS, COUNT = 7, 5, 256
DEFAULT_FONT = "/usr/share/fonts/X11/misc/5x7-ISO8859-1.pcf.gz"

# Characters taken from the 5x7 font: our index -> its code point.
FROM_FONT = {i: i for i in range(33, 127)}
del FROM_FONT[36]  # our 36 is the 4th power symbol; "$" moves to 242
del FROM_FONT[91]  # our 91 is theta; "[" moves to 193
FROM_FONT.update({242: ord("$"), 193: ord("[")})
FROM_FONT.update(
    {
        # accented capitals and small letters, in our order
        138: 0xC1, 139: 0xC0, 140: 0xC2, 141: 0xC4, 142: 0xE1, 143: 0xE0, 144: 0xE2, 145: 0xE4,
        146: 0xC9, 147: 0xC8, 148: 0xCA, 149: 0xCB, 150: 0xE9, 151: 0xE8, 152: 0xEA, 153: 0xEB,
        154: 0xCD, 155: 0xCC, 156: 0xCE, 157: 0xCF, 158: 0xED, 159: 0xEC, 160: 0xEE, 161: 0xEF,
        162: 0xD3, 163: 0xD2, 164: 0xD4, 165: 0xD6, 166: 0xF3, 167: 0xF2, 168: 0xF4, 169: 0xF6,
        170: 0xDA, 171: 0xD9, 172: 0xDB, 173: 0xDC, 174: 0xFA, 175: 0xF9, 176: 0xFB, 177: 0xFC,
        178: 0xC7, 179: 0xE7, 180: 0xD1, 181: 0xF1,
        182: 0xB4, 183: 0xB4, 184: 0xA8, 185: 0xBF, 186: 0xA1,  # accents, inverted ? and !
        187: ord("A"), 188: ord("B"),  # capital alpha and beta look like A and B
        195: 0xB5,  # micro sign as mu
        244: 0xDF,  # sharp s
    }
)


def g(*rows, top=0):
    """A glyph from rows of '#' (set) and '.' (clear), the first one at row `top`."""
    out = ["." * COLS] * ROWS
    for k, row in enumerate(rows):
        row = row.ljust(COLS, ".")
        assert len(row) == COLS and set(row) <= {"#", "."}, row
        out[top + k] = row
    return out


def flip_v(glyph):
    return list(reversed(glyph))


def flip_h(glyph):
    return [row[::-1] for row in glyph]


def shift_right(glyph, n):
    return [("." * n + row)[:COLS] for row in glyph]


def inverse(glyph):
    return ["".join("." if d == "#" else "#" for d in row) for row in glyph]


def underline(glyph):
    return glyph[:6] + ["#####"]


FULL = g(*["#####"] * 7)

# Small digits, 3 by 5, standing on the descender row like subscripts.
SMALL_DIGITS = [
    ("###", "#.#", "#.#", "#.#", "###"),
    (".#.", "##.", ".#.", ".#.", "###"),
    ("###", "..#", "###", "#..", "###"),
    ("###", "..#", ".##", "..#", "###"),
    ("#.#", "#.#", "###", "..#", "..#"),
    ("###", "#..", "###", "..#", "###"),
    ("###", "#..", "###", "#.#", "###"),
    ("###", "..#", "..#", ".#.", ".#."),
    ("###", "#.#", "###", "#.#", "###"),
    ("###", "#.#", "###", "..#", "###"),
]

SUP2 = g("##", "..#", ".#", "###")
SUP3 = g("###", ".##", "..#", "###")
UP_SHORT = g("..#", ".###", "#.#.#", "..#", "..#", top=1)
UP_THIN = g("..#", ".#.#", "#.#.#", "..#", "..#", "..#", "..#")
UP_LONG = g("..#", ".###", "#####", "..#", "..#", "..#", "..#")
UP_SHORT2 = g("..#", ".###", "#####", "..#", "..#", top=1)
RIGHT_CURSOR = g("#", "##", "###", "####", "###", "##", "#")
BIG_A = ((".#.", "#.#", "###", "#.#", "#.#"), 1)  # 3 by 5 letters cut out of the lock cursors
SMALL_A = ((".##", "#.#", "#.#", ".##"), 2)


def cut(base, shape, top, left=1):
    """`base` with the dots of `shape` cleared, its top-left corner at (top, left)."""
    out = [list(row) for row in base]
    for r, row in enumerate(shape):
        for c, d in enumerate(row):
            if d == "#":
                out[top + r][left + c] = "."
    return ["".join(row) for row in out]


def over(base, shape, top, left=1):
    out = [list(row) for row in base]
    for r, row in enumerate(shape):
        for c, d in enumerate(row):
            if d == "#":
                out[top + r][left + c] = "#"
    return ["".join(row) for row in out]


def diagonal(width=1):
    """A line falling from the top-left to the bottom-right corner."""
    rows = []
    for r in range(ROWS):
        c = round(r * (COLS - 1) / (ROWS - 1))
        rows.append("".join("#" if c <= k < c + width else "." for k in range(COLS)))
    return rows


def fill(above):
    rows = []
    for r in range(ROWS):
        c = round(r * (COLS - 1) / (ROWS - 1))
        rows.append("".join("#" if (k >= c if above else k <= c) else "." for k in range(COLS)))
    return rows


DRAWN = {
    1: g(".###", ".#..#", "#..#", "#..#", top=2),  # italic n
    2: g("#...#", "#...#", "#..##", ".##.#", top=2),  # symbol u
    3: g("#...#", "#...#", ".#.#", "..#", top=2),  # symbol v
    4: g("#...#", "#.#.#", "#.#.#", ".#.#", top=2),  # symbol w
    5: RIGHT_CURSOR,
    6: UP_SHORT,
    7: flip_v(UP_SHORT),
    8: g("...#", "..#.#", "..#", "..#", "..#", "#.#", ".#"),  # integral
    9: g(".#.#", "..#", ".#.#", top=2),  # times
    10: g("#####", "#...#", "#...#", "#...#", "#####", top=1),  # box icon
    11: g("..#", "..#", "..#", "#####", "..#", "..#", "..#"),  # cross icon
    12: g(".###", ".###", ".###", top=2),  # dot icon
    13: g("###", ".#", ".#", ".#", top=2),  # small T
    14: SUP3,
    15: g("#####", "##", "####", "##", "##", "##"),  # bold F
    16: g("..###", "..#", "..#", "#.#", ".##", "..#"),  # square root
    17: g("...#", "##.#", "...#", "...#"),  # -1 power
    18: SUP2,
    19: g("...#", "..#", ".#", "#", "#####", top=1),  # angle
    20: g(".#", "#.#", ".#"),  # degree
    21: g("#.#", "##", "#"),  # radian
    22: g("###", ".#", ".#"),  # transpose
    23: g("...#", "..#", ".#", "..#", "...#", "####"),  # <=
    24: g("...#", "####", "..#", "####", ".#", top=1),  # not equal
    25: g(".#", "..#", "...#", "..#", ".#", "####"),  # >=
    26: g("###", top=2),  # negative sign: shorter and higher than minus
    27: g("###", "#", "##", "#", "###", top=1),  # exponent E
    28: g("..#", "...#", "#####", "...#", "..#", top=1),  # store arrow
    29: g("#.###", "#.#.#", "#.#.#", "#.###", top=3),  # subscript 10
    30: UP_THIN,
    31: flip_v(UP_THIN),
    36: g("#.#", "###", "..#", "..#"),  # 4th power
    91: g(".##", "#..#", "####", "#..#", "#..#", ".##"),  # theta
    127: inverse(g(".###", "", ".###", top=2)),  # inversed equal
    189: g("####", "#", "#", "#", "#", "#"),  # Gamma
    190: g("..#", ".#.#", ".#.#", "#...#", "#...#", "#####"),  # Delta
    191: g(".##", "#", ".##", "#..#", "#..#", ".##"),  # delta
    192: g(".###", "#", ".##", "#", ".###", top=1),  # epsilon
    194: g("##", "..#", "..#", ".#.#", ".#.#", "#...#"),  # lambda
    196: g("#####", ".#.#", ".#.#", ".#..#", top=2),  # pi
    197: g(".##", "#..#", "#..#", "###", "#", top=2),  # rho
    198: g("####", ".#", "..#", ".#", "#", "####"),  # Sigma
    199: g(".####", "#..#", "#..#", ".##", top=2),  # sigma
    200: g("####", ".#", ".#", "..##", top=2),  # tau
    201: g("..#", ".###", "#.#.#", "#.#.#", ".###", "..#", top=1),  # phi
    202: g(".###", "#...#", "#...#", "#...#", ".#.#", "##.##"),  # Omega
    203: g("####", "", "#..#", ".##", ".##", "#..#"),  # X with upperline
    204: g(".###", "", ".#.#", ".#.#", "..#", "..#"),  # Y with upperline
    205: g("#.#", ".#", "#.#"),  # x-th power
    206: g("#.#.#", top=5),  # ellipsis
    207: flip_h(RIGHT_CURSOR),
    208: FULL,  # block
    209: g("....#", "...#", "...#", "..#", ".#", ".#", "#"),  # per
    210: g(".##", top=3),  # hyphen
    211: shift_right(SUP2, 2),  # area
    212: g("###", "#.#", "###"),  # temperature
    213: shift_right(SUP3, 2),  # cube
    214: g("....#", "....#", ".#..#", "#####", ".#", top=1),  # Enter
    215: g("...#", "", "..##", "..#", ".#", ".##"),  # imaginary i
    216: g("..#", ".#.#", "###", "#..#", "#..#", "###", "#"),  # p with circumflex
    217: g("#...#", ".#.#", "..#", ".#.#", "#...#", top=2),  # chi
    218: g("..###", "..#", ".###", ".#", ".#", "#"),  # statistics F
    219: g("..##", ".#..#", "####", "#", ".###", top=2),  # natural logarithm e
    220: g("#", "#", "#", "#", "###", top=1),  # list L
    221: g("##..#", "###.#", "#####", "##.##", "##..#", "##..#"),  # bold N
    222: g("#.#", ".#.#", ".#.#", ".#.#", ".#.#", "#.#"),  # ))
    223: g("..#", "####", "..#", top=2),  # short right arrow
    224: FULL,  # text cursor
    225: cut(FULL, UP_SHORT[1:6], 1, 0),  # 2nd lock
    226: cut(FULL, BIG_A[0], BIG_A[1]),  # ALPHA lock
    227: cut(FULL, SMALL_A[0], SMALL_A[1]),  # alpha lock
    228: g("#####", top=6),  # insert cursor
    229: underline(UP_SHORT[1:6] + ["....."] * 2),  # 2nd and insert
    230: underline(over(g(), BIG_A[0], 0)),  # ALPHA and insert
    231: underline(over(g(), SMALL_A[0], 1)),  # alpha and insert
    232: diagonal(1),  # thin line
    233: diagonal(2),  # bold line
    234: fill(above=True),
    235: fill(above=False),
    236: g("...#", "###.#", "...#", top=2),  # animation and line
    237: g(".###", "#####", "#####", ".###", top=2),  # animation
    238: g("#", "", "..#", "", "....#", top=1),  # dot line
    239: UP_LONG,
    240: flip_v(UP_LONG),
    241: ["".join("#" if (r + c) % 2 == 0 else "." for c in range(COLS)) for r in range(ROWS)],
    243: UP_SHORT2,
}
for k, digit in enumerate(SMALL_DIGITS):
    DRAWN[128 + k] = g(*digit, top=2)

# The 5x7 font has no room for accents on capitals and shows most of them as the bare letter, so
# ours are drawn: the accent on row 0 and a capital 5 rows high on rows 1..5.
CAPITALS5 = {
    "A": (".##", "#..#", "####", "#..#", "#..#"),
    "E": ("####", "#", "###", "#", "####"),
    "I": (".###", "..#", "..#", "..#", ".###"),
    "O": (".##", "#..#", "#..#", "#..#", ".##"),
    "N": ("#..#", "##.#", "#.##", "#..#", "#..#"),
}
ACCENTS = {"acute": "..#", "grave": ".#", "circumflex": ".##", "diaeresis": "#..#", "tilde": ".#.#"}
ACCENTED_CAPITALS = {
    138: "A acute", 139: "A grave", 140: "A circumflex", 141: "A diaeresis",
    146: "E acute", 147: "E grave", 148: "E circumflex", 149: "E diaeresis",
    154: "I acute", 155: "I grave", 156: "I circumflex", 157: "I diaeresis",
    162: "O acute", 163: "O grave", 164: "O circumflex", 165: "O diaeresis",
    170: "U acute", 171: "U grave", 172: "U circumflex", 173: "U diaeresis",
    180: "N tilde",
}
for index, what in ACCENTED_CAPITALS.items():
    letter, accent = what.split()
    if letter == "U":
        # An accent right on top of U's stems would read as a taller U or an O: leave a row free and
        # make the U 4 rows high.
        DRAWN[index] = g(ACCENTS[accent], "", "#..#", "#..#", "#..#", ".##")
    else:
        DRAWN[index] = g(ACCENTS[accent], *CAPITALS5[letter])

# Characters left clear: "(None)" and "(space)".
CLEAR = {0, 32} | set(range(245, 256))


def read_bdf(path):
    """Return {code point: 7 rows of '#'/'.'} from a BDF whose glyphs sit in the 5x7 cell."""
    if path.endswith(".pcf.gz") or path.endswith(".pcf"):
        text = subprocess.run(["pcf2bdf", path], check=True, capture_output=True, text=True).stdout
    else:
        with open(path, encoding="latin-1") as f:
            text = f.read()
    m = re.search(r"^FONTBOUNDINGBOX (\S+) (\S+) (\S+) (\S+)", text, re.M)
    fw, fh, fx, fy = map(int, m.groups())
    ascent = fh + fy  # rows above the baseline in the font's cell
    glyphs = {}
    pattern = r"^ENCODING (-?\d+).*?^BBX (\S+) (\S+) (\S+) (\S+)\s*^BITMAP\s*(.*?)^ENDCHAR"
    for m in re.finditer(pattern, text, re.M | re.S):
        code = int(m.group(1))
        w, h, x, y = map(int, m.group(2, 3, 4, 5))
        bits = [int(v, 16) for v in m.group(6).split()]
        nbits = 8 * ((w + 7) // 8)
        rows = [["."] * COLS for _ in range(ROWS)]
        top = ascent - (y + h)  # our row of the glyph's first bitmap row
        for r, value in enumerate(bits):
            for c in range(w):
                if value >> (nbits - 1 - c) & 1:
                    rr, cc = top + r, x - fx + c
                    if 0 <= rr < ROWS and 0 <= cc < COLS:
                        rows[rr][cc] = "#"
        glyphs[code] = ["".join(row) for row in rows]
    return glyphs


def build(font):
    glyphs = []
    for i in range(COUNT):
        if i in CLEAR:
            glyph = g()
        elif i in DRAWN:
            glyph = DRAWN[i]
        elif i in FROM_FONT:
            glyph = font[FROM_FONT[i]]
        else:
            sys.exit(f"character {i} has no shape")
        assert len(glyph) == ROWS and all(len(row) == COLS for row in glyph), i
        glyphs.append(glyph)
    return glyphs


def write_font(glyphs, path):
    lines = [" 0 \r\n" if d == "#" else " 255 \r\n" for glyph in glyphs for row in glyph for d in row]
    with open(path, "wb") as f:
        f.write("".join(lines).encode("ascii"))


def write_png(glyphs, path, dot=6):
    """The sheet as the editor shows it: 16 by 16 characters, silver dot grid, red character grid."""
    pitch = dot + 1
    width, height = 16 * COLS * pitch + 1, 16 * ROWS * pitch + 1
    white, black, silver, red = b"\xff\xff\xff", b"\x00\x00\x00", b"\xc0\xc0\xc0", b"\xff\x00\x00"
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            if y % (ROWS * pitch) == 0 or x % (COLS * pitch) == 0:
                raw += red
            elif y % pitch == 0 or x % pitch == 0:
                raw += silver
            else:
                dx, dy = x // pitch, y // pitch
                glyph = glyphs[(dy // ROWS) * 16 + dx // COLS]
                raw += black if glyph[dy % ROWS][dx % COLS] == "#" else white

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--font", default=DEFAULT_FONT, help="the 5x7 font, .pcf.gz or .bdf")
    parser.add_argument("--out", default=os.path.join(here, "..", "data", "default.8xfont"))
    parser.add_argument("--png", default="/tmp/default-font.png", help="picture of the sheet")
    args = parser.parse_args()

    glyphs = build(read_bdf(args.font))
    write_font(glyphs, args.out)
    write_png(glyphs, args.png)
    print(f"wrote {args.out} and {args.png}")


if __name__ == "__main__":
    main()
