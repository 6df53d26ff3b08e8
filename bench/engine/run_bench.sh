#!/bin/sh
# Whole-process RTF to PDF time of quillo-render against LibreOffice Writer
# (soffice --headless --convert-to pdf), one process per document, medians of
# hyperfine runs: every fixture document and a one-line document (start-up: what a run
# costs before the document counts); page-count time of a 500-page against a 50-page
# result list; peak memory. Needs hyperfine, python3 and LibreOffice
# (libreoffice-writer-nogui). quillo-render picks its own platform without windows, as a
# user's run does; say how many font faces the machine has (fc-list | wc -l).
#
#   bench/engine/run_bench.sh [path/to/quillo-render] [runs]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
render=${1:-$root/build/default/engine/quillo-render}
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

load_before=$(uptime)  # others' builds share the machine: say how loaded it was
mkdir -p "$work/docs" "$work/ours" "$work/lo"
cp "$root"/tests/engine/fixtures/*.rtf "$work/docs/"
printf '{\\rtf1 x\\par}' > "$work/docs/startup.rtf"
python3 "$here/make_result_list.py" 500 "$work/docs/list500.rtf"
python3 "$here/make_result_list.py" 50 "$work/list50.rtf"

profile="file://$work/lo-profile"
soffice="soffice -env:UserInstallation=$profile --headless --convert-to pdf --outdir $work/lo"
$soffice "$work/docs/tabs.rtf" >/dev/null 2>&1  # first start creates the profile

for doc in "$work"/docs/*.rtf; do
  name=$(basename "$doc" .rtf)
  lo_runs=$runs
  [ "$name" = list500 ] && lo_runs=3
  hyperfine -N --style none --warmup 1 --runs "$runs" --export-json "$work/$name-ours.json" \
    "$render $doc --pdf $work/ours/$name.pdf" >/dev/null 2>&1
  hyperfine -N --style none --warmup 1 --runs "$lo_runs" --export-json "$work/$name-lo.json" \
    "$soffice $doc" >/dev/null 2>&1
done
hyperfine -N --style none --warmup 1 --runs "$runs" --export-json "$work/pages500.json" \
  "$render $work/docs/list500.rtf --pages" >/dev/null 2>&1
hyperfine -N --style none --warmup 1 --runs "$runs" --export-json "$work/pages50.json" \
  "$render $work/list50.rtf --pages" >/dev/null 2>&1
printf '{\\rtf1 x\\par}' > "$work/empty.rtf"
hyperfine -N --style none --warmup 1 --runs "$runs" --export-json "$work/pages0.json" \
  "$render $work/empty.rtf --pages" >/dev/null 2>&1

echo "font faces:  $(fc-list | wc -l)"
echo "load before: $load_before"
echo "load after:  $(uptime)"
python3 - "$work" "$render" <<'PY'
import json, os, resource, subprocess, sys
work, render = sys.argv[1], sys.argv[2]
def median(path):
    return json.load(open(path))["results"][0]["median"]
print("%-12s %12s %12s %8s" % ("document", "quillo s", "soffice s", "ratio"))
for name in sorted(f[:-4] for f in os.listdir(work + "/docs")):
    ours, lo = median("%s/%s-ours.json" % (work, name)), median("%s/%s-lo.json" % (work, name))
    print("%-12s %12.4f %12.4f %8.1f" % (name, ours, lo, lo / ours))
p500, p50, p0 = median(work + "/pages500.json"), median(work + "/pages50.json"), median(work + "/pages0.json")
print("page count: 500 pages %.4f s, 50 pages %.4f s, ratio %.1f; one-line document %.4f s, "
      "ratio without it %.1f" % (p500, p50, p500 / p50, p0, (p500 - p0) / (p50 - p0)))
def peak(args):
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
print("peak memory, list500 to PDF: %.0f MB" % (peak([render, work + "/docs/list500.rtf", "--pdf", work + "/m.pdf"]) / 1024))
PY
