#!/usr/bin/env python3
"""Time of quillo-render on one table row of 100,000 cells against one of 10,000.

The rows are written as the report conversion writes them into print.rtf: a bottom
border and a \\cellx for every cell, then each cell as its own right-aligned paragraph
with space above and below. Each document is counted (--pages) RUNS times; the medians
less the median of a one-line document (process start, Qt, fonts) are compared.

Bounds: the work grows linearly with the cells, so ten times the cells take about ten
times as long: the ratio is at most 20 (a quadratic row would take about 100 times as
long). A cap on the cells a row may define can hide a quadratic step behind a small
ratio, so the 100,000 cells must also be done within 2 s beyond the start-up (about
5 us a cell on the 2-core machine these were written on). The script exits with status
1 when either bound is broken.

  bench/engine/wide_row_bench.py [path/to/quillo-render] [RUNS]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

BOUND = 20.0
LARGE_BOUND_SECONDS = 2.0
HEAD = ("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}"
        "\\paperw11906\\paperh16838\\margl1134\\margr1134\\plain\\f0\\fs18\r\n")


def write_row(path, cells):
    parts = [HEAD, "\\trowd\\trgaph60"]
    parts += ["\\clbrdrb\\brdrs\\brdrw10\\cellx%d" % (510 * (i + 1)) for i in range(cells)]
    parts.append("\r\n")
    parts += ["\\pard\\intbl\\qr\\sa57\\sb57 %d\\cell\r\n" % (i + 1) for i in range(cells)]
    parts.append("\\row\r\n\\pard\\par}")
    with open(path, "w", encoding="ascii") as out:
        out.write("".join(parts))


def median_seconds(args, runs):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, check=True)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    render = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build/default/engine/quillo-render")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    print("load before:", subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip())
    with tempfile.TemporaryDirectory() as work:
        docs = {}
        for cells in (10000, 100000):
            docs[cells] = os.path.join(work, "row%d.rtf" % cells)
            write_row(docs[cells], cells)
        empty = os.path.join(work, "empty.rtf")
        with open(empty, "w", encoding="ascii") as out:
            out.write(HEAD + "x\\par}")
        base = median_seconds([render, empty, "--pages"], runs)
        small = median_seconds([render, docs[10000], "--pages"], runs)
        large = median_seconds([render, docs[100000], "--pages"], runs)
    ratio = (large - base) / max(small - base, 1e-6)
    ratio_ok = ratio <= BOUND
    large_ok = large - base <= LARGE_BOUND_SECONDS
    print("one-line document %.3f s; 10,000 cells %.3f s; 100,000 cells %.3f s (medians of %d)"
          % (base, small, large, runs))
    print("100,000 / 10,000 cells without the start-up: %.1f (linear ~10, bound %.0f, quadratic ~100): %s"
          % (ratio, BOUND, "within" if ratio_ok else "OVER"))
    print("100,000 cells without the start-up: %.3f s (bound %.0f s): %s"
          % (large - base, LARGE_BOUND_SECONDS, "within" if large_ok else "OVER"))
    print("load after: ", subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip())
    return 0 if ratio_ok and large_ok else 1


if __name__ == "__main__":
    sys.exit(main())
