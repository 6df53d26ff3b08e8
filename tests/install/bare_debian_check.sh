#!/usr/bin/env bash
# Installs a built package on a bare Debian 12 (debootstrap --variant=minbase) and runs its
# programs there: quillo-render on a document, quillo on the example job with no printer.
# Needs root and Debian's mirror; too slow for every CI run, so it is run by hand:
#
#   sudo tests/install/bare_debian_check.sh build/package/quillo_*.deb [ROOT]
#
# ROOT (default /tmp/quillo-bare-bookworm) is made once and reused as it was made.
set -euo pipefail
deb=$(realpath "$1")
root=${2:-/tmp/quillo-bare-bookworm}
here=$(cd "$(dirname "$0")" && pwd)
[[ -x "$root/bin/bash" ]] || debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian

fresh=$(mktemp -d)
trap 'umount "$fresh/proc" 2>/dev/null || true; rm -rf "$fresh"' EXIT
# Every run starts from the bare system, not from what an earlier run installed.
cp -a "$root/." "$fresh/"
mount -t proc proc "$fresh/proc"
cp /etc/resolv.conf "$fresh/etc/resolv.conf"
cp "$deb" "$fresh/tmp/"
mkdir -p "$fresh/tmp/job"
cp "$here/../../examples/"{page,header,footer,print}.txt "$fresh/tmp/job/"

chroot "$fresh" /bin/bash -euo pipefail -c '
  export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
  apt-get update -q >/dev/null
  apt-get install -y -q /tmp/'"$(basename "$deb")"' >/tmp/apt.log 2>&1 || { tail -30 /tmp/apt.log; exit 1; }
  echo "installed: $(dpkg-query -W -f="\${Package} \${Version}" quillo)"
  cd /tmp/job
  set +e
  quillo; echo "quillo exit status: $?"
  set -e
  test -s print.rtf && echo "print.rtf: $(wc -c <print.rtf) bytes"
  quillo-render print.rtf --pages | sed "s/^/quillo-render pages: /"
  quillo-render print.rtf --pdf out.pdf && echo "quillo-render PDF: $(head -c 8 out.pdf | tr -d "\n") $(wc -c <out.pdf) bytes"
  set +e
  uploader </dev/null; echo "uploader without a display: exit status $?"
'
