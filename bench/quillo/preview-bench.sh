#!/usr/bin/env bash
# Preview speed on a full-HD screen (Qt's offscreen platform, 1920 x 1080): from starting on
# a 500-page report job to its first page painted and to its page count known (every page
# laid out), and the time to show another (dense table) page at whole-page zoom. Medians of
# 5 runs, with the machine's load; beside the first page's wall time the processor time the
# process had used by then, which a loaded machine does not stretch.
#
#   bench/quillo/preview-bench.sh [path/to/quillo_preview_bench_driver] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
driver=${1:-$root/build/default/bench/quillo/quillo_preview_bench_driver}
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/screen.json" <<'JSON'
{ "screens": [ { "name": "full-hd", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "dpr": 1 } ] }
JSON
export QT_QPA_PLATFORM="offscreen:configfile=$work/screen.json"
for pages in 2 500; do
  if ((pages == 2)); then mkdir -p "$work/job2" && cp "$root"/examples/*.txt "$work/job2/";
  else python3 "$here/make_report_job.py" "$pages" "$work/job$pages"; fi
done
echo "load before: $(uptime)"
for job in job2 job500; do
  firsts=() cpus=() counts=() changes=()
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    out=$(cd "$work/$job" && "$driver")
    painted=$(awk '/first-paint-ns/ {print $2}' <<<"$out")
    counted=$(awk '/count-ns/ {print $2}' <<<"$out")
    cpus+=("$(awk '/first-paint-cpu-ms/ {print $2}' <<<"$out")")
    firsts+=("$(( (painted - start) / 1000 ))")
    counts+=("$(( (counted - start) / 1000 ))")
    changes+=("$(awk '/page-change-ms/ {print $2}' <<<"$out")")
  done
  first=$(printf '%s\n' "${firsts[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
  cpu=$(printf '%s\n' "${cpus[@]}" | sort -g | sed -n "$(( (runs + 1) / 2 ))p")
  count=$(printf '%s\n' "${counts[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
  change=$(printf '%s\n' "${changes[@]}" | sort -g | sed -n "$(( (runs + 1) / 2 ))p")
  printf '%-7s first page painted %7.1f ms (processor %6.1f ms)   page count known %7.1f ms   page change %6.2f ms\n' \
    "$job" "$(bc -l <<<"$first / 1000")" "$cpu" "$(bc -l <<<"$count / 1000")" "$change"
done
echo "load after:  $(uptime)"
