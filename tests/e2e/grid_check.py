#!/usr/bin/python3
"""catprint-render --to grid read against pdftotext -bbox of the same stream's PDF: every word the
PDF holds stands in the grid on its line and in its column.

    grid_check.py CATPRINT CATPRINT-RENDER SAMPLE.CAT FORMS

The streams: a listing, labels and an insert of the sample catalogue printed by catprint with
the bundled forms, and a stream of pica, double-width, bold, underlined and condensed text. A
word's line is its top over the page's line spacing, its column its left edge over the page's
column width (the narrowest pitch on the page). A rule of underscores printed over a heading is a
word of pdftotext's (with the insert's frame) that the grid shows as the heading's underline:
it is not looked for. Exits
77 (skipped) when pdftotext is missing.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SKIP = 77
POINTS_PER_INCH = 72.0


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def pdf_words(pdf):
    """The words of each page: (text, xMin, yMin, xMax) in points."""
    out = subprocess.run(["pdftotext", "-bbox", pdf, "-"], check=True, capture_output=True).stdout
    root = ET.fromstring(out)
    pages = []
    for page in root.iter("{http://www.w3.org/1999/xhtml}page"):
        pages.append([(w.text or "", float(w.get("xMin")), float(w.get("yMin")),
                       float(w.get("xMax"))) for w in page.iter("{http://www.w3.org/1999/xhtml}word")])
    return pages


def column_widths(render, stream, options):
    """Each page's column in inches: its narrowest pitch, from the text dump's runs."""
    dump = subprocess.run([render, *options, "--to", "txt", stream, "-"], check=True,
                          capture_output=True, text=True).stdout
    widths = []
    for line in dump.splitlines():
        fields = line.split(" ", 4)
        if fields[0] == "page":
            widths.append(None)
        elif fields[0] != "image":
            cell = int(fields[2]) // (2 if "W" in fields[3] else 1)
            widths[-1] = cell if widths[-1] is None else min(widths[-1], cell)
    return [(width or 12) / 120 for width in widths]


def check(render, stream, name, line_inches, options=()):
    pdf, grid = name + ".pdf", name + ".grid"
    subprocess.run([render, *options, stream, pdf], check=True)
    columns = column_widths(render, stream, options)
    subprocess.run([render, *options, "--to", "grid", stream, grid], check=True)
    with open(grid, encoding="utf-8") as f:
        grid_pages = [page.split("\n") for page in f.read().split("\f")]
    pages = pdf_words(pdf)
    if len(pages) != len(grid_pages):
        fail(f"{name}: {len(pages)} pages in the PDF, {len(grid_pages)} in the grid")
    checked = 0
    for number, (words, lines) in enumerate(zip(pages, grid_pages), start=1):
        for text, x_min, y_min, x_max in words:
            overprinted = any(other[1] < x_max and x_min < other[3] and abs(other[2] - y_min) < 1
                              and other[1:] != (x_min, y_min, x_max) for other in words)
            if "_" in text and set(text) <= {"_", "|"} and overprinted:
                continue
            line = round(y_min / (line_inches * POINTS_PER_INCH))
            column = round(x_min / (columns[number - 1] * POINTS_PER_INCH))
            found = lines[line][column:column + len(text)] if line < len(lines) else ""
            if found != text:
                fail(f"{name} page {number}: '{text}' at line {line} column {column}, the grid "
                     f"has '{found}' there: '{lines[line] if line < len(lines) else ''}'")
            checked += 1
    if checked == 0:
        fail(f"{name}: no word was checked")
    print(f"{name}: {checked} words in their places")


def main():
    catprint, render, sample, forms = map(os.path.abspath, sys.argv[1:5])
    if shutil.which("pdftotext") is None:
        print("SKIP: pdftotext (poppler-utils) is missing")
        sys.exit(SKIP)
    with tempfile.TemporaryDirectory() as work:
        os.chdir(work)
        for kind, form, size, more in [("listing", "listing-letter.def", "8.5x11", []),
                                       ("labels", "label-3.5.def", "3.5x1", []),
                                       ("insert", "insert-5x5.def", "5x5", ["--volume", "GAMES:"])]:
            stream = kind + ".prn"
            subprocess.run([catprint, "--print", kind, *more, "--defaults",
                            os.path.join(forms, form), "--printer", stream, sample], check=True,
                           capture_output=True)
            check(render, stream, kind, 1 / 6, ["--form", size])
        # Pica, double width, bold and underline on a page whose columns are condensed ones
        # (7/120 inch); elite text (1/12 inch) at 1/8 inch lines.
        with open("condensed.prn", "wb") as f:
            f.write(b"Title \x0eWIDE\x14 after\r\n\x1bEBold\x1bF and \x1b-\x01under\x1b-\x00 x\r\n"
                    b"\x0fcondensed text here 12345\x12 pica\r\n")
        check(render, "condensed.prn", "condensed", 1 / 6)
        with open("elite.prn", "wb") as f:
            f.write(b"\x1b0\x1bMElite eighth-inch lines\r\n\r\n    third line\r\n\x0cpage 2\r\n")
        check(render, "elite.prn", "elite", 1 / 8)


if __name__ == "__main__":
    main()
