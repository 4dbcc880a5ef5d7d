"""What the Python checks of the e2e tests share: failing with a message, and comparing."""
import sys


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def check_equal(what, got, want):
    if got != want:
        fail("%s differs:\n  got  %r\n  want %r" % (what, got, want))
