#!/usr/bin/env bash
# MD5 and base64 of the uploader's helpers against md5sum and base64 from coreutils, on the
# same random 1, 16 and 256 MiB files in the same run. Prints MiB/s and the ratios.
#
#   bench/uploader/run-md5-base64.sh [path/to/uploader_util_bench]
#
# coreutils is timed with hyperfine as whole processes (start-up, reading the file, writing
# to /dev/null). Our "memory" rows time the function alone on data already in memory; our
# "file" rows read the same file and write the result into a file beside it, flushed to the
# disk and renamed into place as the uploader writes its files (it refuses /dev/null), so
# they do more than the processes do.
# coreutils base64 wraps lines at 76 characters unless -w0; -w0 gives our exact output, so
# that is the one compared; the wrapping default is listed for reference.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bench=${1:-$root/build/default/bench/uploader/uploader_util_bench}
[[ -x $bench ]] || { echo "benchmark not built: $bench" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "hyperfine is needed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sizes=(1 16 256)
for n in "${sizes[@]}"; do
  head -c $((n << 20)) /dev/urandom >"$work/data-${n}M.bin"
  base64 -w0 "$work/data-${n}M.bin" >"$work/data-${n}M.b64"
done

commands=()
for n in "${sizes[@]}"; do
  commands+=("md5sum $work/data-${n}M.bin"
             "base64 -w0 $work/data-${n}M.bin"
             "base64 $work/data-${n}M.bin"
             "base64 -d $work/data-${n}M.b64")
done
echo "timing coreutils ..." >&2
hyperfine -N --style none --warmup 2 --min-runs 10 --export-json "$work/coreutils.json" \
  "${commands[@]}" >/dev/null 2>&1

echo "timing uploader_util ..." >&2
"$bench" --data-dir="$work" --benchmark_min_time=1 --benchmark_format=json \
  --benchmark_out="$work/ours.json" --benchmark_out_format=json >/dev/null

python3 - "$work" <<'PY'
import json, re, sys
work = sys.argv[1]
SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}

# MiB/s by wall clock and by CPU time (user + system). The machine is shared, so wall
# clock suffers from whatever else runs; CPU time is the steadier of the two.
coreutils = {}
for r in json.load(open(f"{work}/coreutils.json"))["results"]:
    tool, *flags, path = r["command"].split()
    size = int(re.search(r"data-(\d+)M", path).group(1))
    op = {("md5sum",): "md5", ("base64", "-w0"): "base64-encode", ("base64",): "base64-wrapped",
          ("base64", "-d"): "base64-decode"}[tuple([tool] + flags)]
    coreutils[(op, size)] = (size / r["mean"], size / (r["user"] + r["system"]))

ours = {}
for b in json.load(open(f"{work}/ours.json"))["benchmarks"]:
    op, where, size = b["name"].split("/")[:3]
    unit = SECONDS[b["time_unit"]]
    size = int(size)
    ours[(op, where, size)] = (size / (b["real_time"] * unit), size / (b["cpu_time"] * unit))

def row(label, size, values):
    print(f"{label:<26} {size:>4} " + " ".join(f"{v:>9.0f}" for v in values))

for basis, i in (("CPU time", 1), ("wall clock", 0)):
    print(f"\nMiB/s by {basis} (plain data: input of MD5 and encode, output of decode)")
    print(f"{'operation':<15} {'MiB':>4} {'ours mem':>9} {'ours file':>9} {'coreutils':>9} "
          f"{'mem/cu':>7} {'file/cu':>7}  target")
    for op, target in (("md5", 0.8), ("base64-encode", 1.0), ("base64-decode", 1.0)):
        for size in (1, 16, 256):
            mem, fil = ours[(op, "memory", size)][i], ours[(op, "file", size)][i]
            cu = coreutils[(op, size)][i]
            print(f"{op:<15} {size:>4} {mem:>9.0f} {fil:>9.0f} {cu:>9.0f} {mem / cu:>7.2f} "
                  f"{fil / cu:>7.2f}  >= {target}")
    print("coreutils base64 with line wrapping: " + ", ".join(
        f"{size} MiB {coreutils[('base64-wrapped', size)][i]:.0f}" for size in (1, 16, 256)))
PY
