#!/usr/bin/python3
"""catprint --diff and --duplicates of the real catprint against what a small script computes
from the two catalogues' --export csv.

    compare_check.py CATPRINT

Two catalogues are made at random (a fixed seed): volumes of folders, files and archives with
members, the second the first with entries removed, added, grown and dated anew, one volume's
name in other case, one volume only in each. The script reads both CSV exports and says what
--diff must print (the lines in any order) and --duplicates (in order), with their exit codes.
"""
import csv
import io
import os
import random
import shutil
import subprocess
import sys
import tempfile

from check_lib import check_equal, fail

DIRECTORY, VOLUME = 0x10, 0x08


def dos_date(year, month, day):
    return (year - 1980) << 9 | month << 5 | day


def write_catalogue(volumes):
    """volumes: [(name, free, date, {folder path: [(name, attr, size, date)]})] in PC bytes."""
    out = bytearray()

    def line(attr, size, date, name, comment, more, children):
        nonlocal out
        flags = (b"T" if comment is not None else b"F") + (b"T" if more else b"F") + \
            (b"T" if children else b"F")
        out += b"1 %d %d %d " % (attr, size, date) + b" " * 10 + flags + name + b"\r\n"
        if comment is not None:
            out += comment + b"\r\n"

    for v, (name, free, date, folders) in enumerate(volumes):
        line(VOLUME | DIRECTORY, free, date, name, None, v + 1 < len(volumes), bool(folders))
        paths = list(folders)
        for f, path in enumerate(paths):
            entries = folders[path]
            line(DIRECTORY, -1, date, path.split(b"\\")[-1], path, f + 1 < len(paths), bool(entries))
            for e, (e_name, attr, size, e_date) in enumerate(entries):
                line(attr, size, e_date, e_name, None, e + 1 < len(entries), False)
    return bytes(out)


def random_volume(rng, name):
    """A volume whose folders are opened in the order the tree walks them."""
    folders = {}

    def fill(path, depth):
        entries = []
        folders[path] = entries
        for i in range(rng.randint(3, 12)):
            kind = rng.random()
            entry_name = b"F%d.%s" % (rng.randint(0, 40), rng.choice([b"TXT", b"EXE", b"DOC"]))
            if kind < 0.15 and depth < 3:
                entry_name = b"D%d" % i
                entries.append((entry_name, DIRECTORY, -1, dos_date(1991, 1, 1 + i)))
                fill(path + b"\\" + entry_name, depth + 1)
            elif kind < 0.25:
                entry_name = b"A%d.ARC" % i
                entries.append((entry_name, 0x20, rng.randint(100, 9999), dos_date(1992, 2, 2)))
                folders[path + b"\\" + entry_name] = [
                    (b"M%d.EXE" % rng.randint(0, 9), 0x20, rng.choice([100, 200, 300]),
                     dos_date(1990, 1, 1)) for _ in range(rng.randint(1, 4))]
            else:
                entries.append((entry_name, 0x20, rng.choice([10, 20, 4096, rng.randint(0, 10**6)]),
                                dos_date(rng.randint(1985, 1995), rng.randint(1, 12), rng.randint(1, 28))))

    fill(name, 1)
    # Each folder's entries in name order, as a disk's listing; archives' folders after their own.
    ordered = {}

    def walk(path):
        ordered[path] = folders[path]
        for e_name, attr, _, _ in folders[path]:
            child = path + b"\\" + e_name
            if child in folders:
                walk(child)

    walk(name)
    return [name, rng.randint(0, 10**6), dos_date(1993, 3, 3), ordered]


def changed(rng, volume):
    name, free, date, folders = volume
    new = {}
    for path, entries in folders.items():
        kept = []
        for e in entries:
            roll = rng.random()
            if roll < 0.05 and e[1] != DIRECTORY and not e[0].endswith(b".ARC"):
                continue  # removed
            if roll < 0.10:
                e = (e[0], e[1], e[2] if e[2] < 0 else e[2] + 1, e[3])  # grown
            elif roll < 0.15:
                e = (e[0], e[1], e[2], e[3] + 1)  # dated anew
            kept.append(e)
            if rng.random() < 0.05:
                kept.append((b"NEW%d.TXT" % rng.randint(0, 99), 0x20, 5, dos_date(2000, 1, 1)))
        new[path] = kept
    return [name, free + 4096, date, new]


def run(*args):
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def rows_of(catprint, path):
    status, out, err = run(catprint, "--export", "csv", path)
    check_equal("--export csv's status (%s)" % err, status, 0)
    return list(csv.DictReader(io.StringIO(out, newline="")))


def expected_diff(old_rows, new_rows):
    def by_volume(rows):
        volumes = {}
        for row in rows:
            volumes.setdefault(row["volume"].upper(), []).append(row)
        return volumes

    old, new = by_volume(old_rows), by_volume(new_rows)
    lines = []
    for name, rows in old.items():
        if name not in new:
            lines.append("-\t%s\t%s\t%s" % (rows[0]["path"], rows[0]["size"], rows[0]["date"]))
            continue
        volume_length = len(rows[0]["volume"])
        pending = {}
        for row in rows:
            pending.setdefault(row["path"][volume_length:], []).append(row)
        now_length = len(new[name][0]["volume"])
        for row in new[name]:
            same = pending.get(row["path"][now_length:])
            if not same:
                lines.append("+\t%s\t%s\t%s" % (row["path"], row["size"], row["date"]))
                continue
            was = same.pop(0)
            if (was["size"], was["date"]) != (row["size"], row["date"]):
                lines.append("~\t%s\t%s\t%s\t%s\t%s" % (row["path"], was["size"], was["date"],
                                                         row["size"], row["date"]))
        for left in pending.values():
            lines += ["-\t%s\t%s\t%s" % (r["path"], r["size"], r["date"]) for r in left]
    for name, rows in new.items():
        if name not in old:
            lines.append("+\t%s\t%s\t%s" % (rows[0]["path"], rows[0]["size"], rows[0]["date"]))
    return sorted(lines)


def expected_duplicates(catalogues, keys):
    groups = {}
    several = len(catalogues) > 1
    for name, rows in catalogues:
        for row in rows:
            if row["kind"] not in ("file", "member"):
                continue
            key = tuple(row["name"].upper() if k == "name" else row[k] for k in keys)
            groups.setdefault(key, []).append(
                ((name + "\t" if several else "") + "%s\t%s\t%s" % (row["path"], row["size"], row["date"]),
                 int(row["size"] or 0)))
    found = [g for g in groups.values() if len(g) > 1]
    found.sort(key=lambda g: -(sum(s for _, s in g) - max(s for _, s in g)))
    return "".join("".join(line + "\n" for line, _ in g) + "\n" for g in found)


def main():
    catprint = sys.argv[1]
    rng = random.Random(30)
    work = tempfile.mkdtemp(prefix="catprint-compare.")
    try:
        old_volumes = [random_volume(rng, b"GAMES:"), random_volume(rng, b"Work:"),
                       random_volume(rng, b"GONE:")]
        new_volumes = [changed(rng, old_volumes[0]), changed(rng, old_volumes[1]),
                       random_volume(rng, b"FRESH:")]
        new_volumes[1][0] = b"WORK:"  # matched in any case
        for v in new_volumes[1:2]:
            v[3] = {path.replace(b"Work:", b"WORK:", 1): e for path, e in v[3].items()}
        old_path, new_path = os.path.join(work, "OLD.CAT"), os.path.join(work, "NEW.CAT")
        with open(old_path, "wb") as out:
            out.write(write_catalogue(old_volumes))
        with open(new_path, "wb") as out:
            out.write(write_catalogue(new_volumes))
        old_rows, new_rows = rows_of(catprint, old_path), rows_of(catprint, new_path)

        status, out, err = run(catprint, "--diff", old_path, new_path)
        check_equal("--diff's status (%s)" % err, status, 1)
        want = expected_diff(old_rows, new_rows)
        check_equal("--diff's lines", sorted(out.splitlines()), want)
        if len(want) < 20:
            fail("the catalogues differ too little to show anything: %d lines" % len(want))
        status, out, _ = run(catprint, "--diff", "--volume", "games", old_path, new_path)
        check_equal("--diff --volume's lines", sorted(out.splitlines()),
                    [line for line in want if line.split("\t")[1].startswith("GAMES:")])
        status, out, err = run(catprint, "--diff", old_path, old_path)
        check_equal("--diff of one catalogue with itself", (status, out, err), (0, "", ""))
        status, out, err = run(catprint, "--diff", "--volume", "NONE", old_path, new_path)
        check_equal("--diff of a volume in neither", status, 2)
        status, _, err = run(catprint, "--diff", old_path, os.path.join(work, "NO.CAT"))
        check_equal("--diff with a catalogue that cannot be read", status, 2)
        # A cut catalogue: what it holds whole is compared, a line says so, the status is 2.
        cut_path = os.path.join(work, "CUT.CAT")
        with open(new_path, "rb") as whole, open(cut_path, "wb") as cut:
            cut.write(whole.read()[:os.path.getsize(new_path) // 2])
        status, out, err = run(catprint, "--diff", old_path, cut_path)
        check_equal("--diff with a cut catalogue", (status, err.startswith(
            "catprint: the catalogue %s is cut short" % cut_path)), (2, True))
        if not out:
            fail("--diff with a cut catalogue compared nothing")

        for keys, by in (("name", "size"), None), (("name", "size", "date"), "name,size,date"), \
                (("size",), "size"):
            args = ["--duplicates"] + (["--by", by] if by else [])
            status, out, err = run(catprint, *args, old_path, new_path)
            check_equal("--duplicates %s status (%s)" % (by, err), status, 0)
            check_equal("--duplicates %s" % by, out, expected_duplicates(
                [(old_path, old_rows), (new_path, new_rows)], keys))
            status, out, err = run(catprint, *args, old_path)
            check_equal("--duplicates %s of one catalogue" % by, out,
                        expected_duplicates([(old_path, old_rows)], keys))
        lonely = os.path.join(work, "ONE.CAT")
        with open(lonely, "wb") as out:
            out.write(write_catalogue([[b"A:", 0, 0, {b"A:": [(b"X.TXT", 0x20, 1, 0)]}]]))
        status, out, _ = run(catprint, "--duplicates", lonely)
        check_equal("--duplicates without copies", (status, out), (1, ""))
    finally:
        shutil.rmtree(work)
    print("PASS")


main()
