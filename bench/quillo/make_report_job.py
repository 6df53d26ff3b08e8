#!/usr/bin/env python3
"""Writes a quillo report job of about PAGES A4 pages into FOLDER: the example job's page
set-up, header and footer, and a body of result tables in the markup, code page 852, with
a title before every table of 200 rows.

  make_report_job.py PAGES FOLDER
"""
import os
import random
import shutil
import sys

NAMES = ["Molnár Eszter", "Lakatos Márk", "Szabó Péter", "Balogh Lőrinc", "Takács Áron", "Papp Júlia",
         "Tóth Gergő", "Horváth Ödön", "Nagy Zsófia", "Kiss Réka", "Farkas Dániel", "Mészáros Üllő"]
CLUBS = ["Pécsi Evezős Klub", "Győri Vízisport Egyesület", "Velencei Evezős Klub", "Szegedi Vízügyi SE"]
ROWS_PER_PAGE = 30  # measured: the example's table with a title every 200 rows
ROWS_PER_TABLE = 200
HEADER_ROW = ("[TR][TD9TB][AR][B]Hely[/TD][TD9TB][AC]Rsz.[/TD][TD38TB][AL]Név[/TD][TD10TB][AC]Szül.[/TD]"
              "[TD44TB][AL]Egyesület[/TD][TD13TB][AR]500 m[/TD][TD13TB]1000 m[/TD][TD13TB]1500 m[/TD]"
              "[TD17TB]Idő[/B][/TD][/TR]")


def split(rng):
    return "%d:%02d,%02d" % (rng.randint(1, 7), rng.randint(0, 59), rng.randint(0, 99))


def row(rank, rng):
    return ("[TR][TD9][AR]%d.[/TD][TD9][AC]%d[/TD][TD38][AL]%s[/TD][TD10][AC]%d[/TD][TD44][AL]%s[/TD]"
            "[TD13][AR]%s[/TD][TD13]%s[/TD][TD13]%s[/TD][TD17][B]%s[/B][/TD][/TR]"
            % (rank, rng.randint(1, 99), rng.choice(NAMES), rng.randint(2005, 2010), rng.choice(CLUBS),
               split(rng), split(rng), split(rng), split(rng)))


def main():
    pages, folder = int(sys.argv[1]), sys.argv[2]
    examples = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")
    os.makedirs(folder, exist_ok=True)
    for name in ("page.txt", "header.txt", "footer.txt"):
        shutil.copy(os.path.join(examples, name), os.path.join(folder, name))
    rng = random.Random(pages)
    lines = []
    total = pages * ROWS_PER_PAGE
    for start in range(1, total + 1, ROWS_PER_TABLE):
        lines.append("[AL][FS13][B]Időfutam, %d. rész[/B]" % (start // ROWS_PER_TABLE + 1))
        lines.append("[FS8]")
        lines.append("[TABLE 1 B]")
        lines.append(HEADER_ROW)
        lines.extend(row(rank, rng) for rank in range(start, min(start + ROWS_PER_TABLE, total + 1)))
        lines.append("[/TABLE]")
    with open(os.path.join(folder, "print.txt"), "wb") as out:
        out.write("\r\n".join(lines).encode("cp852"))


if __name__ == "__main__":
    main()
