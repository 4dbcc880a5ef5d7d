#!/usr/bin/python3
"""The pager's P in terminals of the test's own making: catprint-render --view in a pseudo-
terminal whose other end answers the picture query as kitty does, as tmux does (DA1 without
the attribute 4), as a sixel terminal does (DA1 with it) or not at all.

    picture_check.py CATPRINT_RENDER

Kitty gets the page as a PNG in base64 chunks of at most 4096 bytes over the page area, and any
key deletes it; the question is asked once. The others get the message and no picture; the one
that never answers gets it after the 250 ms wait, and a key typed during the wait still counts.
"""
import base64
import fcntl
import os
import pty
import re
import select
import struct
import sys
import tempfile
import termios
import time

QUERY = b"\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[c"
ANSWERS = {
    "kitty": b"\x1b_Gi=31;OK\x1b\\\x1b[?62;c",
    "tmux": b"\x1b[?1;2c",
    "sixel": b"\x1b[?62;4;22c",
    "silent": b"",
}


# The last chunk of a picture, whole.
PICTURE_END = rb"m=0;[^\x1b]*\x1b\\"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


class Terminal:
    """An 80 x 25 terminal of 800 x 500 pixels that answers the picture query its way."""

    def __init__(self, argv, answer):
        self.answer = answer
        self.out = b""
        self.queries = 0
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.environ["TERM"] = "xterm-256color"
            os.environ.pop("TMUX", None)
            os.execv(argv[0], argv)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 800, 500))

    def pump(self, seconds, until=None):
        """Reads for that long, or until bytes that match until have come since the call."""
        mark = len(self.out)
        end = time.time() + seconds
        while time.time() < end:
            ready, _, _ = select.select([self.fd], [], [], 0.02)
            if not ready:
                continue
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                return
            self.out += data
            if QUERY in self.out[-len(data) - len(QUERY):] and self.out.count(QUERY) > self.queries:
                self.queries = self.out.count(QUERY)
                os.write(self.fd, self.answer)
            if until is not None and re.search(until, self.out[mark:]):
                return

    def typed(self, keys, seconds=1.0, until=None):
        mark = len(self.out)
        os.write(self.fd, keys)
        self.pump(seconds, until)
        return self.out[mark:]

    def close(self):
        os.write(self.fd, b"\x1b")
        self.pump(1.0)
        _, status = os.waitpid(self.pid, 0)
        if status != 0:
            fail("catprint-render --view ended with status %d" % status)


def kitty_picture(out):
    """The PNG of the picture escapes in out, checking each chunk's size."""
    chunks = re.findall(rb"\x1b_G([^;]*);([^\x1b]*)\x1b\\", out)
    shown = [(c, d) for c, d in chunks if c.startswith(b"a=T") or c.startswith(b"m=")]
    if not shown:
        fail("no picture was sent: %r" % out[-300:])
    if not shown[0][0].startswith(b"a=T,f=100,"):
        fail("the picture starts with %r" % shown[0][0])
    for i, (control, data) in enumerate(shown):
        if len(data) > 4096:
            fail("a chunk of %d bytes" % len(data))
        if not control.endswith(b"m=1" if i + 1 < len(shown) else b"m=0"):
            fail("chunk %d of %d says %r" % (i + 1, len(shown), control))
    return base64.b64decode(b"".join(d for _, d in shown)), shown[0][0]


def main():
    render = sys.argv[1]
    work = tempfile.mkdtemp(prefix="catprint-picture.")
    stream = os.path.join(work, "out.prn")
    with open(stream, "wb") as f:
        f.write(b"first page\r\n\x0csecond page\r\n")
    argv = [render, "--view", "--form", "8x11", stream]
    for kind, answer in ANSWERS.items():
        term = Terminal(argv, answer)
        term.pump(5.0, until=rb"(?s)Page 1 of 2.*P picture")
        if b"Page 1 of 2" not in term.out:
            fail("%s: the pager did not open" % kind)
        if QUERY in term.out:
            fail("%s: the terminal was asked before P" % kind)
        if kind == "kitty":
            shown = term.typed(b"+p", 2.0, until=PICTURE_END)
            png, control = kitty_picture(shown)
            if not png.startswith(b"\x89PNG\r\n\x1a\n"):
                fail("the picture is no PNG")
            width, height = struct.unpack(">II", png[16:24])
            if (width, height) != (800, 1100):
                fail("the 8 x 11 page is a picture of %d x %d" % (width, height))
            # 10 x 20 pixel cells: the page in its shape, 23 rows high, at the page area's top.
            if b",c=33,r=23," not in control + b",":
                fail("the picture takes %r" % control)
            if not re.search(rb"\x1b\[2;1H\x1b_Ga=T", shown):
                fail("the picture is not at the page area's top left")
            back = term.typed(b"x", 1.0, until=rb"\x1b_Ga=d[^\x1b]*\x1b\\")
            if b"\x1b_Ga=d,d=I,i=1,q=2\x1b\\" not in back:
                fail("a key did not delete the picture: %r" % back[-200:])
            term.pump(0.5)
            again = term.typed(b"p", 2.0, until=PICTURE_END)
            kitty_picture(again)
            if term.out.count(QUERY) != 1:
                fail("the terminal was asked %d times" % term.out.count(QUERY))
            term.typed(b"x", 1.0, until=rb"\x1b_Ga=d[^\x1b]*\x1b\\")
        else:
            asked_at = time.time()
            said = term.typed(b"p", 2.0, until=b"shows no pictures")
            waited = time.time() - asked_at
            if kind == "silent" and waited < 0.2:
                fail("the program waited only %.3f s for the answer" % waited)
            if b"shows no pictures" not in said:
                fail("%s: P said %r" % (kind, said[-300:]))
            if b"\x1b_Ga=" in term.out:
                fail("%s: a picture was sent" % kind)
        term.close()
    # A key typed while the program waits for an answer that never comes is taken after it.
    term = Terminal(argv, ANSWERS["silent"])
    term.pump(5.0, until=b"P picture")
    paged = term.typed(b"p+", 2.0, until=b"second page")
    if b"second page" not in paged:
        fail("the + typed during the wait was lost: %r" % paged[-300:])
    term.close()
    print("PASS")


if __name__ == "__main__":
    main()
