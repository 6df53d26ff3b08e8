#!/usr/bin/env python3
"""Peak memory of quillo-render on a long RTF text against the text's size.

The document is one word repeated to SIZE megabytes (default 100) in a single paragraph:
{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 szo szo ... }. quillo-render counts its pages
(--pages) and writes it as PDF (--pdf); the peak resident set of each run is read from
the kernel (wait4) and set against the input size.

Bound: the peak is at most 10 times the input size. The script exits with status 1 when
a run goes over it.

  bench/engine/rtf_memory_bench.py [path/to/quillo-render] [SIZE_MB]
"""
import os
import subprocess
import sys
import tempfile

BOUND = 10.0
HEAD = b"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 "
WORD = b"szo "


def write_document(path, size):
    count = (size - len(HEAD) - 1) // len(WORD)
    with open(path, "wb") as out:
        out.write(HEAD)
        chunk = WORD * 65536
        for _ in range(count // 65536):
            out.write(chunk)
        out.write(WORD * (count % 65536))
        out.write(b"}")


def peak_kib(args):
    """Runs a command; returns (exit status, peak resident set in KiB)."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    child = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    _, status, usage = os.wait4(child.pid, 0)
    return os.waitstatus_to_exitcode(status), usage.ru_maxrss


def main():
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    render = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build/default/engine/quillo-render")
    size = int(float(sys.argv[2] if len(sys.argv) > 2 else 100) * 1024 * 1024)
    print("load before:", subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip())
    over = False
    with tempfile.TemporaryDirectory() as work:
        rtf = os.path.join(work, "words.rtf")
        write_document(rtf, size)
        print("input: %.1f MiB, one paragraph of %d words" % (size / 2**20, (size - len(HEAD)) // len(WORD)))
        for name, extra in (("pages", ["--pages"]), ("pdf", ["--pdf", os.path.join(work, "out.pdf")])):
            code, peak = peak_kib([render, rtf] + extra)
            ratio = peak * 1024 / size
            ok = code == 0 and ratio <= BOUND
            over = over or not ok
            print("%-6s exit %d, peak %7.1f MiB, %5.2f x input (bound %.0f x): %s"
                  % (name, code, peak / 1024, ratio, BOUND, "within" if ok else "OVER"))
    print("load after: ", subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip())
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main())
