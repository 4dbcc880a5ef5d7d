#!/usr/bin/env bash
# catprint-scan on disk images and archives, each against the tool a user would list them with,
# timed in the same run (whole processes, warm cache, best of several runs each):
#   - a 1.44 MB FAT floppy image of 200 files in 9 folders against `mdir -/ -i IMAGE ::`;
#   - a 600 MB ISO 9660 CD image (Joliet names; 2,000 files in 41 folders, 20 of them ZIPs)
#     against `bsdtar -tvf IMAGE`;
#   - a folder of 1,000 ZIP archives of 20 members each against `find` and `unzip -l` of each.
#
#   bench/scan_media_bench.sh [BUILD_DIR] [RUNS] [TMPDIR]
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
for tool in mkfs.fat mcopy mdir xorriso bsdtar unzip; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 77; }
done

work=$(mktemp -d "$tmp/catprint-media-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
scan="$build/catprint-scan"

# ZIPs of members small and large, made by Python's zipfile in one process.
make_zips() {  # FOLDER COUNT MEMBERS
  /usr/bin/python3 - "$@" <<'EOF'
import os, sys, zipfile
folder, count, members = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
os.makedirs(folder, exist_ok=True)
for n in range(count):
    with zipfile.ZipFile(os.path.join(folder, "ARC%05d.ZIP" % n), "w", zipfile.ZIP_DEFLATED) as z:
        for m in range(members):
            z.writestr("docs/part%d/FILE%03d.TXT" % (m % 3, m), ("line %d\n" % m) * (1 + m * 7))
EOF
}

# 1. The floppy: 8 folders of 24 files and 8 files at the top, one of them a ZIP.
floppy_tree="$work/floppy"
for d in $(seq 1 8); do
  mkdir -p "$floppy_tree/DIR$d"
  for f in $(seq -w 1 24); do head -c $((d * 300 + 10#$f * 7)) /dev/zero >"$floppy_tree/DIR$d/F$f.DAT"; done
done
for f in $(seq 1 7); do head -c 2000 /dev/zero >"$floppy_tree/TOP$f.TXT"; done
make_zips "$work/floppy-zip" 1 20
cp "$work/floppy-zip/ARC00000.ZIP" "$floppy_tree/"
floppy="$work/floppy.img"
mkfs.fat -C -n BENCH "$floppy" 1440 >/dev/null
mcopy -s -i "$floppy" "$floppy_tree"/* ::

mdir_ms=$(warm_best_ms mdir -/ -i "$floppy" ::)
floppy_ms=$(warm_best_ms "$scan" "$work/FLOPPY.CAT" "$floppy")
floppy_entries=$(grep -c '^1 ' "$work/FLOPPY.CAT")

# 2. The CD: 40 folders of 49 small files, 20 ZIPs, and 10 files of 58 MB (sparse, so making
# them costs nothing) for the bulk of the 600 MB.
cd_tree="$work/cd"
for d in $(seq -w 1 40); do
  mkdir -p "$cd_tree/Folder number $d"
  (cd "$cd_tree/Folder number $d" && seq -f 'A file called %02g.txt' 1 49 | xargs -d '\n' touch)
done
make_zips "$cd_tree/ZIPS" 20 20
for n in $(seq 1 10); do truncate -s 58M "$cd_tree/Big file $n.bin"; done
cd_image="$work/cd.iso"
xorriso -as mkisofs -quiet -J -V BENCHCD -o "$cd_image" "$cd_tree" 2>/dev/null
rm -rf "$cd_tree"
bsdtar_ms=$(warm_best_ms bsdtar -tvf "$cd_image")
cd_ms=$(warm_best_ms "$scan" "$work/CD.CAT" "$cd_image")
cd_mb=$(($(stat -c %s "$cd_image") / 1000000))
cd_entries=$(grep -c '^1 ' "$work/CD.CAT")
rm -f "$cd_image"

# 3. The folder of 1,000 ZIPs.
zips="$work/zips"
make_zips "$zips" 1000 20
list_zips() { find "$zips" -type f -name '*.ZIP' -exec unzip -l {} \; ; }
unzip_ms=$(warm_best_ms list_zips)
zips_ms=$(warm_best_ms "$scan" "$work/ZIPS.CAT" "$zips")
zips_entries=$(grep -c '^1 ' "$work/ZIPS.CAT")

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')
awk -v mdir="$mdir_ms" -v floppy="$floppy_ms" -v fe="$floppy_entries" \
    -v bsdtar="$bsdtar_ms" -v cd="$cd_ms" -v cmb="$cd_mb" -v ce="$cd_entries" \
    -v unzip="$unzip_ms" -v zips="$zips_ms" -v ze="$zips_entries" \
    -v runs="$runs" -v cpu="$cpu" -v cores="$(nproc)" 'BEGIN {
  printf "machine             %s, %d cores; best of %d, whole processes\n", cpu, cores, runs
  printf "1.44 MB floppy      mdir -/ %8.1f ms   catprint-scan %8.1f ms   ratio %6.2f x   (%d catalogue lines)\n", mdir, floppy, floppy / mdir, fe
  printf "%d MB CD image     bsdtar -tvf %6.1f ms   catprint-scan %8.1f ms   ratio %6.2f x   (%d catalogue lines)\n", cmb, bsdtar, cd, cd / bsdtar, ce
  printf "1,000 ZIPs          find + unzip -l %6.1f ms   catprint-scan %8.1f ms   ratio %6.3f x   (%d catalogue lines)\n", unzip, zips, zips / unzip, ze
}'
