#!/usr/bin/python3
"""Catalogues cut short, from outside: the sample cut at every third byte and at each of its
first and last 40 through --export and, at every 21st, through --find and --print (the reader's
own test cuts at every byte); the empty file; and the catalogues that
catprint-scan and make_catalog write, which are never taken for cut ones.

    cut_check.py CATPRINT CATPRINT_SCAN MAKE_CATALOG SAMPLE_CAT FORMS_DIR

A cut file is said in one line on standard error, the entries it holds whole are still written
(each one that the whole file has: nothing made up) and the status is 1 (2 for --find). The one
cut that keeps the last CR and loses only its LF is the whole file.
"""
import os
import shutil
import subprocess
import sys
import tempfile


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(*args):
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
    return done.returncode, done.stdout, done.stderr.decode("utf-8", "replace")


def main():
    catprint, scan, make_catalog, sample, forms = sys.argv[1:6]
    work = tempfile.mkdtemp(prefix="catprint-cut.")
    try:
        os.chdir(work)
        with open(sample, "rb") as f:
            data = f.read()
        with open("WHOLE.CAT", "wb") as f:
            f.write(data)
        status, whole_csv, err = run(catprint, "--export", "csv", "WHOLE.CAT")
        if status != 0 or err:
            fail("the whole sample exported with status %d: %s" % (status, err))
        whole_rows = set(whole_csv.split(b"\r\n"))
        status, whole_found, err = run(catprint, "--find", "*", "WHOLE.CAT")
        whole_lines = set(whole_found.split(b"\n"))
        said = "catprint: the catalogue CUT.CAT is cut short: only the entries it holds whole are read\n"
        # A process a cut: the sanitizer build starts each one slowly, so not every byte here.
        lengths = sorted(set(range(0, len(data), 3)) | set(range(40)) |
                         set(range(len(data) - 40, len(data))))
        for length in lengths:
            with open("CUT.CAT", "wb") as f:
                f.write(data[:length])
            whole = length == 0 or length == len(data) - 1
            status, out, err = run(catprint, "--export", "csv", "CUT.CAT")
            if whole:
                if status != 0 or err:
                    fail("cut at %d, a whole file, exported with status %d: %s" % (length, status, err))
            elif status != 1 or err != said:
                fail("cut at %d: --export exited %d and said %r" % (length, status, err))
            rows = out.split(b"\r\n")
            if not rows[0].startswith(b"volume,path,name,kind"):
                fail("cut at %d: no CSV header" % length)
            made_up = [row for row in rows if row not in whole_rows]
            if made_up:
                fail("cut at %d: rows not in the whole file: %r" % (length, made_up[:3]))
            if length % 21:
                continue
            status, out, err = run(catprint, "--find", "*", "CUT.CAT")
            if not whole and (status != 2 or err != said):
                fail("cut at %d: --find exited %d and said %r" % (length, status, err))
            made_up = [line for line in out.split(b"\n") if line not in whole_lines]
            if made_up:
                fail("cut at %d: matches not in the whole file: %r" % (length, made_up[:3]))
            status, out, err = run(catprint, "--print", "listing", "--defaults",
                                   os.path.join(forms, "listing-letter.def"), "--printer",
                                   "out.prn", "CUT.CAT")
            if not whole and (status != 1 or not err.startswith(said)):
                fail("cut at %d: --print exited %d and said %r" % (length, status, err))
        # The empty file is the empty catalogue: no volume, nothing said.
        open("EMPTY.CAT", "wb").close()
        status, out, err = run(catprint, "--export", "csv", "EMPTY.CAT")
        if status != 0 or err or out != b"volume,path,name,kind,size,date,attributes,comment\r\n":
            fail("the empty file exported as %r, status %d, %r" % (out, status, err))
        status, out, err = run(catprint, "--find", "*", "EMPTY.CAT")
        if status != 1 or err or out:
            fail("--find in the empty file: status %d, %r %r" % (status, out, err))
        # What the program's own tools write is never taken for a cut file.
        written = []
        if run(scan, "--label", "FORMS", "SCANNED.CAT", forms)[0] == 0:
            written.append("SCANNED.CAT")
        if run(scan, "--append", "SCANNED.CAT", work)[0] == 0:
            written.append("SCANNED.CAT")
        if run(make_catalog, "--entries", "20000", "MADE.CAT")[0] == 0:
            written.append("MADE.CAT")
        if len(written) != 3:
            fail("catprint-scan or make_catalog wrote no catalogue")
        for name in written:
            for command in (["--export", "json"], ["--find", "*"]):
                status, out, err = run(catprint, *command, name)
                if status != 0 or err:
                    fail("%s %s: status %d, %s" % (" ".join(command), name, status, err))
    finally:
        shutil.rmtree(work)
    print("PASS")


main()
