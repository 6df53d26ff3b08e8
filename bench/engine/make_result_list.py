#!/usr/bin/env python3
"""Writes a result list in the report conversion's RTF dialect: a title, then result
lines on tab stops (right-aligned rank, name, club, dotted leader to the time, decimal
points), a sub-total line every 40 results. About 68 results fill an A4 page.

  make_result_list.py PAGES OUT.rtf
"""
import random
import sys

NAMES = ["Molnár Eszter", "Lakatos Márk", "Szabó Péter", "Balogh Lőrinc", "Takács Áron", "Papp Júlia",
         "Tóth Gergő", "Horváth Ödön", "Nagy Zsófia", "Kiss Réka", "Farkas Dániel", "Mészáros Üllő"]
CLUBS = ["Pécsi SE", "Soproni TVE", "Győri TE", "SZVSE", "BEAC", "DEAC", "OSC", "Egri Spartacus"]
HEAD = (r"{\rtf1\ansi\ansicpg1250\deff0\deflang1038{\fonttbl{\f0\fswiss\fcharset238 Arial;}"
        r"{\f1\fnil\fcharset2 Wingdings;}{\f2\froman\fcharset238 Times New Roman;}"
        r"{\f3\fmodern\fcharset238 Courier New;}}" "\r\n"
        r"\paperw11906\paperh16838\margl1134\margr1134\margt1134\margb1134\headery567\footery567\widowctrl0"
        "\r\n" r"{\header\plain\f0\fs18}{\footer\plain\f0\fs18\pard\qc Eredménylista\par}\plain\f0\fs18"
        r"\pard\qc \b Eredménylista\b0 \par" "\r\n")
ROW_DEF = r"\pard\tqr\tx567\tx850\tx6000\tqr\tldot\tx8504\tqdec\tx9638 "


def main():
    pages, out = int(sys.argv[1]), sys.argv[2]
    rng = random.Random(pages)
    rows = pages * 68
    parts = [HEAD]
    for i in range(1, rows + 1):
        if i % 40 == 1:
            parts.append(ROW_DEF)
        t = rng.randrange(10800)
        parts.append("\\tab %d.\\tab %s\\tab %s\\tab %d:%02d:%02d\\tab %d,%d\\par\r\n" % (
            i, rng.choice(NAMES), rng.choice(CLUBS), t // 3600, t // 60 % 60, t % 60, rng.randrange(1000),
            rng.randrange(10)))
        if i % 40 == 0:
            parts.append("\\pard\\tqc\\tlhyph\\tx4819\\tx9638 \\tab Részeredmény %d\\tab \\par\r\n" % i)
    parts.append(" }")
    with open(out, "wb") as f:
        f.write("".join(parts).encode("cp1250"))


if __name__ == "__main__":
    main()
