#!/usr/bin/env bash
# Download and upload of a 50 MB race data set against race-server on loopback: the whole
# uploader transfer (request, base64, MD5, files written) against curl moving the same bytes
# in the same run (curl saves the download answer to a file and posts the same upload body).
# Prints mean wall times, their ratio and the peak memory of each process.
#
#   bench/uploader/transfer-bench.sh [BUILD_DIR]        (default build/default)
#
# SIZE_MB (default 50) sets the data set size, RUNS (default 5) the timed runs per command.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/default}
server=${RACE_SERVER:-$build/tools/race-server/race-server}
driver=${TRANSFER_DRIVER:-$build/bench/uploader/transfer_bench_driver}
size_mb=${SIZE_MB:-50}
runs=${RUNS:-5}
for tool in "$server" "$driver"; do
  [[ -x $tool ]] || { echo "not built: $tool" >&2; exit 1; }
done
for tool in hyperfine curl python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done

work=$(mktemp -d)
server_pid=
cleanup() {
  [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Race lines in Windows-1250, as the office's files hold them; no run of "*" anywhere.
python3 - "$work" "$size_mb" <<'PY'
import os, sys
work, size = sys.argv[1], int(sys.argv[2]) << 20
def fill(path, n):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    line, out, i = "{:6d}\tKovács Péter\tŐszi futás\tF40\t1:{:02d}:{:02d}\r\n", [], 0
    total = 0
    while total < n:
        b = line.format(i, i % 60, (i * 7) % 60).encode("cp1250")
        out.append(b); total += len(b); i += 1
    open(path, "wb").write(b"".join(out)[:n])
top = 4096
fill(f"{work}/server/races/1/n_torzs.txt", size - top)
fill(f"{work}/server/races/1/n_csucs.txt", top)
fill(f"{work}/up/N_VERS.TXT", size * 8 // 10)
fill(f"{work}/up/N_VSZAM.TXT", size // 10)
fill(f"{work}/up/N_KATEG.TXT", size - size * 8 // 10 - size // 10)
PY
printf 'bench\tbench\n' >"$work/users.txt"
mkdir -p "$work/down"

"$server" --data "$work/server" --users "$work/users.txt" >"$work/port" 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 100); do [[ -s $work/port ]] && break; sleep 0.1; done
port=$(head -n 1 "$work/port")
url="http://127.0.0.1:$port"
download_url="$url/downloadrace1.php?rid=1&f=bench&j=bench"

# One checked run of each, which also leaves the upload body for curl.
(cd "$work/down" && "$driver" download "$url")
cmp "$work/down/n_torzs.txt" "$work/server/races/1/n_torzs.txt"
(cd "$work/up" && "$driver" upload "$url")
cmp "$work/up/N_VERS.TXT" "$work/server/uploads/bench/N_VERS.TXT"
cat "$work/up/md5base.txt" "$work/up/md5.txt" | base64 -w0 >"$work/upload-body.b64"

curl_download=(curl -s -o "$work/curl-answer.b64" "$download_url")
curl_upload=(curl -s -o /dev/null -H "content-type: text/xml" -H "Expect:" --data-binary "@$work/upload-body.b64" "$url/loadrace.php")

peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }
mem_down=$(cd "$work/down" && peak_kb "$driver" download "$url")
mem_up=$(cd "$work/up" && peak_kb "$driver" upload "$url")
mem_curl_down=$(peak_kb "${curl_download[@]}")
mem_curl_up=$(peak_kb "${curl_upload[@]}")

time_pair() {  # name, folder, our command, curl command...
  local json=$1 folder=$2 ours=$3; shift 3
  (cd "$folder" && hyperfine -N --style none --warmup 1 --runs "$runs" --export-json "$json" \
     -n ours "$ours" -n curl "$*" >/dev/null)
}
q() { printf '%q ' "$@"; }
time_pair "$work/down.json" "$work/down" "$(q "$driver" download "$url")" "$(q "${curl_download[@]}")"
time_pair "$work/up.json" "$work/up" "$(q "$driver" upload "$url")" "$(q "${curl_upload[@]}")"

python3 - "$work" "$size_mb" "$mem_down" "$mem_up" "$mem_curl_down" "$mem_curl_up" <<'PY'
import json, sys
work, size = sys.argv[1], int(sys.argv[2])
mem = dict(zip(["download", "upload", "curl download", "curl upload"], map(int, sys.argv[3:7])))
print(f"data set {size} MiB, base64 on the wire {size * 4 / 3:.1f} MiB, loopback")
print(f"{'transfer':10} {'ours s':>9} {'curl s':>9} {'ratio':>7} {'ours peak MiB':>14} {'peak/data':>10} {'curl peak MiB':>14}")
for name, stem in (("download", "down"), ("upload", "up")):
    res = {r["command"]: r for r in json.load(open(f"{work}/{stem}.json"))["results"]}
    ours, curl = res["ours"]["mean"], res["curl"]["mean"]
    print(f"{name:10} {ours:9.3f} {curl:9.3f} {ours / curl:7.2f} {mem[name] / 1024:14.1f} "
          f"{mem[name] / 1024 / size:10.2f} {mem['curl ' + name] / 1024:14.1f}")
PY
