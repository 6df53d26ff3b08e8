#!/usr/bin/env bash
# Whole-process print time: from quillo starting on a report job to the job accepted by the
# print scheduler, against LibreOffice printing the same print.rtf to the same queue
# (soffice --headless -p). A private scheduler from scripts/virtual-printer takes the jobs.
# Also quillo alone at 100, 250 and 500 pages (growth with pages) and its peak memory at
# 500 pages. Needs hyperfine, python3 and LibreOffice with printing (libreoffice-writer:
# the -nogui build cannot print and returns at once without a job). Besides the median
# wall time it gives the mean CPU time (user + system, children included), which a busy
# machine disturbs less.
#
#   bench/quillo/print-bench.sh [path/to/quillo] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
quillo=${1:-$root/build/default/quillo/app/quillo}
runs=${2:-5}
work=$(mktemp -d /tmp/quillo-print-bench-XXXXXX)
chmod 755 "$work"
printer=$work/printer
"$root/scripts/virtual-printer" start "$printer" >/dev/null
trap '"$root/scripts/virtual-printer" stop "$printer"; rm -rf "$work"' EXIT
mkdir -p "$printer/home"
export HOME=$printer/home CUPS_SERVER=$printer/cups.sock QT_QPA_PLATFORM=offscreen
unset PRINTER LPDEST

mkdir -p "$work/example"
cp "$root"/examples/{page,header,footer,print}.txt "$work/example/"
for pages in 100 250 500; do python3 "$here/make_report_job.py" "$pages" "$work/job$pages"; done
for job in example job100 job250 job500; do (cd "$work/$job" && "$quillo"); done  # print.rtf for soffice

profile="file://$work/lo-profile"
soffice="soffice -env:UserInstallation=$profile --headless"
$soffice -p "$work/example/print.rtf" >/dev/null 2>&1  # the first start creates the profile

load_before=$(uptime)
time_quillo() {  # job folder, result name
  hyperfine -N --style none --warmup 1 --runs "$runs" --export-json "$work/$2.json" \
    "bash -c 'cd $work/$1 && $quillo'" >/dev/null 2>&1
}
time_quillo example example-quillo
time_quillo job100 job100-quillo
time_quillo job250 job250-quillo
time_quillo job500 job500-quillo
hyperfine -N --style none --warmup 1 --runs "$runs" --export-json "$work/example-soffice.json" \
  "$soffice -p $work/example/print.rtf" >/dev/null 2>&1
hyperfine -N --style none --warmup 0 --runs 3 --export-json "$work/job500-soffice.json" \
  "$soffice -p $work/job500/print.rtf" >/dev/null 2>&1
echo "load before: $load_before"
echo "load after:  $(uptime)"
sleep 2
echo "jobs the scheduler received: $(ls "$printer/jobs" | grep -c '\.pdf$') (expected: 4 + 1 + 4 x ($runs + 1) + ($runs + 1) + 3)"

python3 - "$work" "$quillo" <<'PY'
import json, resource, subprocess, sys
work, quillo = sys.argv[1], sys.argv[2]
def median(name):
    return json.load(open("%s/%s.json" % (work, name)))["results"][0]["median"]
def cpu(name):
    r = json.load(open("%s/%s.json" % (work, name)))["results"][0]
    return r["user"] + r["system"]
print("%-10s %10s %10s %7s   %10s %10s %7s" % ("job", "quillo s", "soffice s", "ratio", "quillo cpu", "soffice cpu", "ratio"))
for job in ("example", "job500"):
    ours, lo = median(job + "-quillo"), median(job + "-soffice")
    oc, lc = cpu(job + "-quillo"), cpu(job + "-soffice")
    print("%-10s %10.3f %10.3f %7.1f   %10.3f %10.3f %7.1f" % (job, ours, lo, lo / ours, oc, lc, lc / oc))
t = {p: median("job%d-quillo" % p) for p in (100, 250, 500)}
print("quillo by pages: 100 %.3f s, 250 %.3f s, 500 %.3f s; per page %.2f, %.2f, %.2f ms"
      % (t[100], t[250], t[500], t[100] * 10, t[250] * 4, t[500] * 2))
before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
subprocess.run(["bash", "-c", "cd %s/job500 && %s" % (work, quillo)], check=True)
print("peak memory, quillo printing 500 pages: %.0f MB" % (resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024))
PY
