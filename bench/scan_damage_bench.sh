#!/usr/bin/env bash
# catprint-scan on hostile disk images, whose size is no guide to the work they claim, each
# against `mdir -/` of the same image in the same run (whole processes, warm cache, best of
# several runs; peak resident memory by /usr/bin/time):
#   - a 10 MB FAT16 image of 1,000 entries cross-linked to one 10,000-member ZIP;
#   - a 4 GiB sparse image whose FAT32 boot sector claims two FATs of 3 GiB (refused, exit 1).
#
#   bench/scan_damage_bench.sh [BUILD_DIR] [RUNS] [TMPDIR]
#
# BUILD_DIR (default build-bench) is configured as a Release build if it holds no catprint-scan
# yet. The media are made under TMPDIR (default: the system's) and removed afterwards.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-bench"}
runs=${2:-5}
tmp=${3:-${TMPDIR:-/tmp}}
export PATH="$PATH:/usr/sbin:/sbin"

# shellcheck source=bench/bench_lib.sh
source "$root/bench/bench_lib.sh"
build_if_missing catprint-scan
for tool in mkfs.fat mcopy mmd mdir /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 77; }
done

work=$(mktemp -d "$tmp/catprint-damage-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
scan="$build/catprint-scan"

# Peak resident memory in KB of one run of a command, its output and status ignored.
peak_kb() {
  /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>&1 </dev/null || true
  tail -n 1 "$work/peak"
}

# The scan, its lines on stderr (one for each link) and its status (a refusal) left aside.
scan_quietly() {
  "$scan" "$@" 2>/dev/null || true
}

# 1. The links: BIG.ZIP and LINKS/L0001.ZIP to L1000.ZIP, whose entries then get its first
# cluster and size.
linked="$work/linked.img"
mkfs.fat -C -F 16 -n XLINK "$linked" 10000 >/dev/null
/usr/bin/python3 - "$work" <<'PY'
import os, sys, zipfile
work = sys.argv[1]
with zipfile.ZipFile(os.path.join(work, "BIG.ZIP"), "w", zipfile.ZIP_STORED) as z:
    for m in range(10000):
        z.writestr("docs/F%05d.TXT" % m, "x")
os.makedirs(os.path.join(work, "links"))
for n in range(1, 1001):
    with open(os.path.join(work, "links", "L%04d.ZIP" % n), "w") as f:
        f.write("a")
PY
mmd -i "$linked" ::LINKS
mcopy -i "$linked" "$work/BIG.ZIP" ::BIG.ZIP
mcopy -i "$linked" "$work"/links/* ::LINKS/
/usr/bin/python3 - "$linked" <<'PY'
import re, sys
path = sys.argv[1]
image = bytearray(open(path, "rb").read())
big = image.find(b"BIG     ZIP")
for link in re.finditer(rb"L\d{4}   ZIP", bytes(image)):
    image[link.start() + 26:link.start() + 32] = image[big + 26:big + 32]
open(path, "wb").write(image)
PY
mdir_ms=$(warm_best_ms mdir -/ -i "$linked" ::)
mdir_kb=$(peak_kb mdir -/ -i "$linked" ::)
linked_ms=$(warm_best_ms scan_quietly "$work/LINKED.CAT" "$linked")
linked_kb=$(peak_kb "$scan" "$work/LINKED.CAT" "$linked")
linked_bytes=$(stat -c %s "$work/LINKED.CAT")

# 2. The claimed FAT: a boot sector of 8 GiB of sectors, two FATs of 3 GiB each, in 4 GiB of
# holes.
claimed="$work/claimed.img"
/usr/bin/python3 - "$claimed" <<'PY'
import struct, sys
sector = bytearray(512)
struct.pack_into("<HBHB", sector, 11, 512, 8, 32, 2)
sector[21] = 0xF8
struct.pack_into("<II", sector, 32, 16 * 1024 * 1024, 6 * 1024 * 1024)
struct.pack_into("<I", sector, 44, 2)
sector[510:512] = b"\x55\xaa"
open(sys.argv[1], "wb").write(sector)
PY
truncate -s 4G "$claimed"
claimed_ms=$(warm_best_ms scan_quietly "$work/CLAIMED.CAT" "$claimed")
claimed_kb=$(peak_kb "$scan" "$work/CLAIMED.CAT" "$claimed")

awk -v mdir="$mdir_ms" -v mkb="$mdir_kb" -v linked="$linked_ms" -v lkb="$linked_kb" \
    -v lbytes="$linked_bytes" -v claimed="$claimed_ms" -v ckb="$claimed_kb" -v runs="$runs" 'BEGIN {
  printf "best of %d, whole processes; mdir -/ of the cross-linked image: %.1f ms, %d KB\n", runs, mdir, mkb
  printf "1,000 links to a 10,000-member ZIP   catprint-scan %8.1f ms %7d KB   ratio %6.1f x time, %5.1f x memory   (a %d-byte catalogue)\n", linked, lkb, linked / mdir, lkb / mkb, lbytes
  printf "FAT32 claiming two FATs of 3 GiB     catprint-scan %8.1f ms %7d KB   ratio %6.1f x time, %5.1f x memory   (refused)\n", claimed, ckb, claimed / mdir, ckb / mkb
}'
