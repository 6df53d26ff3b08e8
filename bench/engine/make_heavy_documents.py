#!/usr/bin/env python3
"""Writes the documents whose headers or pictures are far larger than what a page shows.

  make_heavy_documents.py large-header OUT.rtf    header of ~220 KB text, no fields, 2,000 pages
  make_heavy_documents.py field-header OUT.rtf    header of ~150 KB text with PAGE and NUMPAGES
                                                  in its first line and every 100th
  make_heavy_documents.py international DIR       a report job: page.tmp, a 200 KB header.tmp
                                                  (a table, the page number in its first row),
                                                  footer.tmp, print.txt of 4,000 pages; run
                                                  "quillo international"
  Either with --every-line after it: a page number in every line or row of the header.
  make_heavy_documents.py pictures OUT.rtf [N]    N (default 40) different 5000 x 5000 PNGs on
                                                  one page, ~4 MB of RTF

Nothing here is random: every run writes the same bytes.
"""
import struct
import sys
import zlib

HEAD = (r"{\rtf1\ansi\ansicpg1250\deff0{\fonttbl{\f0\fswiss\fcharset238 Arial;}}"
        r"\paperw11906\paperh16838\margl1134\margr1134\margt1418\margb1134\headery567\footery567" "\n")
WORDS = ["Velence", "eredmeny", "futam", "egyes", "kormanyos", "palya", "ido", "hely", "klub", "rajt"]


def words(n, seed):
    return " ".join(WORDS[(seed * 7 + i * 3) % len(WORDS)] for i in range(n))


def header_text(size, every):
    """Paragraphs of text to `size` bytes; the first and every `every`-th with the page number
    (none when `every` is 0)."""
    parts, total, i = [], 0, 0
    while total < size:
        line = r"\pard\f0\fs16 Fejlec %d " % i + words(10, i)
        if every and i % every == 0:
            line += r" {\field{\*\fldinst PAGE}{\fldrslt 1}} / {\field{\*\fldinst NUMPAGES}{\fldrslt 1}}"
        line += r"\par" "\n"
        parts.append(line)
        total += len(line)
        i += 1
    return "".join(parts)


def body(pages):
    return "".join(r"\pard\f0\fs20 Oldal %d " % p + words(6, p) + r"\par\page" "\n" for p in range(pages))


def large_header(out):
    with open(out, "w", encoding="ascii") as f:
        f.write(HEAD + "{\\header " + header_text(172_000, 0) + "}" + body(800) + "}")


def field_header(out, every):
    with open(out, "w", encoding="ascii") as f:
        f.write(HEAD + "{\\header " + header_text(104_000, every) + "}" + body(800) + "}")


def international(folder, every):
    import os
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "page.tmp"), "w", encoding="ascii") as f:
        f.write(HEAD)
    rows, total, i = [], 0, 0
    while total < 200_000:
        row = (r"\trowd\trgaph60\cellx3000\cellx6000\cellx9638"
               r"\pard\intbl\f0\fs16 Sor %d %s\cell %s\cell %s\cell\row"
               "\n" % (i, words(4, i), words(5, i + 1),
                       r"Oldal {\field{\*\fldinst PAGE}{\fldrslt 1}}" if i % every == 0 else "Oldal"))
        rows.append(row)
        total += len(row)
        i += 1
    with open(os.path.join(folder, "header.tmp"), "w", encoding="ascii") as f:
        f.write("".join(rows) + r"\pard\par")
    with open(os.path.join(folder, "footer.tmp"), "w", encoding="ascii") as f:
        f.write(r"\pard\qc\f0\fs16 Lablec {\field{\*\fldinst PAGE}{\fldrslt 1}}\par")
    with open(os.path.join(folder, "print.txt"), "w", encoding="ascii") as f:
        for p in range(4000):
            f.write("Oldal %d %s\r\n[PAGEBREAK]\r\n" % (p, words(6, p)))


def png(side, seed):
    """A side x side grey PNG with alpha (decoded into 32 bits a pixel) that compresses well:
    rows of one shade, but a full picture."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = bytearray()
    for y in range(side):
        shade = (y * 255 // side + seed * 37) % 256
        raw += b"\0" + bytes((shade, 255)) * side
    ihdr = struct.pack(">IIBBBBB", side, side, 8, 4, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + \
        chunk(b"IEND", b"")


def pictures(out, count):
    with open(out, "w", encoding="ascii") as f:
        f.write(HEAD + r"\pard\f0\fs20 Kepek:\par\pard ")
        for i in range(count):
            data = png(5000, i)
            f.write(r"{\pict\pngblip\picw5000\pich5000\picwgoal1000\pichgoal1000 " + data.hex() + "}\n")
        f.write(r"\par}")


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    kind, out = sys.argv[1], sys.argv[2]
    if kind == "large-header":
        large_header(out)
    elif kind == "field-header":
        field_header(out, 1 if "--every-line" in sys.argv else 100)
    elif kind == "international":
        international(out, 1 if "--every-line" in sys.argv else 10**9)
    elif kind == "pictures":
        pictures(out, int(sys.argv[3]) if len(sys.argv) > 3 else 40)
    else:
        print(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
