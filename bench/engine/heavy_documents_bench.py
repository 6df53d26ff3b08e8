#!/usr/bin/env python3
"""Time and peak memory of quillo-render on documents whose headers or pictures are far
larger than what a page shows (written by make_heavy_documents.py):

  large-header   229 KB: a header of 172 KB text without fields, 801 pages   --pages, --pdf
  field-header   161 KB: a header of 104 KB text, PAGE and NUMPAGES on every 100th line
                 --pages, --pdf; field-header-every-line: on every line
  international  a report job with a 200 KB header.tmp (a table, a page number) and 4,000
                 pages: quillo international writes print.rtf (no printer is reachable, so
                 it prints nothing), then quillo-render lays it out   --pages, --pdf;
                 international-every-line: the page number in every row
  pictures       4.9 MB: 40 different 5000 x 5000 PNGs on one page   --png at 10 dpi

Bound: the peak resident set is at most 10 times the input plus 64 MiB (Qt, fonts), and
for pictures plus the 256 MiB the decoded pictures may keep. Time is reported, not bound:
it grows with the pages. The script exits with status 1 when a run goes over its bound or
fails.

  bench/engine/heavy_documents_bench.py [build dir, default build/default]
"""
import os
import subprocess
import sys
import tempfile
import time

FIXED = 64 << 20
PICTURE_CACHE = 256 << 20


def run(args, cwd=None, env_extra=None):
    """Runs a command; returns (exit status, seconds, peak resident set in bytes)."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", **(env_extra or {}))
    start = time.monotonic()
    child = subprocess.Popen(args, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    _, status, usage = os.wait4(child.pid, 0)
    return os.waitstatus_to_exitcode(status), time.monotonic() - start, usage.ru_maxrss * 1024


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.abspath(os.path.join(here, "..", ".."))
    build = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(root, "build/default")
    render = os.path.join(build, "engine/quillo-render")
    quillo = os.path.join(build, "quillo/app/quillo")
    make = [sys.executable, os.path.join(here, "make_heavy_documents.py")]
    print("load before:", subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip())
    over = False
    with tempfile.TemporaryDirectory() as work:
        cases = []
        for kind, extra in (("large-header", []), ("field-header", []), ("field-header", ["--every-line"])):
            name = kind + ("-every-line" if extra else "")
            rtf = os.path.join(work, name + ".rtf")
            subprocess.run(make + [kind, rtf] + extra, check=True)
            cases.append((name, rtf, [["--pages"], ["--pdf", os.path.join(work, name + ".pdf")]], 0))
        for extra in ([], ["--every-line"]):
            name = "international" + ("-every-line" if extra else "")
            if not os.path.exists(quillo):
                print(name + ": skipped,", quillo, "is not built")
                continue
            job = os.path.join(work, name)
            subprocess.run(make + ["international", job] + extra, check=True)
            # No print service to reach: quillo writes print.rtf and ends without printing.
            run([quillo, "international"], cwd=job,
                env_extra={"CUPS_SERVER": os.path.join(work, "no-cups"), "PRINTER": "none"})
            cases.append((name, os.path.join(job, "print.rtf"),
                          [["--pages"], ["--pdf", os.path.join(work, name + ".pdf")]], 0))
        pictures = os.path.join(work, "pictures.rtf")
        subprocess.run(make + ["pictures", pictures], check=True)
        cases.append(("pictures", pictures, [["--png", os.path.join(work, "png"), "--dpi", "10"]], PICTURE_CACHE))
        for name, rtf, runs, extra in cases:
            size = os.path.getsize(rtf)
            bound = 10 * size + FIXED + extra
            for args in runs:
                code, seconds, peak = run([render, rtf] + args)
                ok = code == 0 and peak <= bound
                over = over or not ok
                print("%-24s %-6s input %6.2f MiB, exit %d, %6.2f s, peak %7.1f MiB (bound %6.1f MiB): %s"
                      % (name, args[0][2:], size / 2**20, code, seconds, peak / 2**20, bound / 2**20,
                         "within" if ok else "OVER"))
    print("load after: ", subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip())
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main())
