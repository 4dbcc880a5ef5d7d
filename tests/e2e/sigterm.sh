#!/usr/bin/env bash
# SIGTERM while the main menu is shown: the program ends by the signal and the terminal is as
# it was before it started.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
start_catprint 80 25 --memory 600000 --printer out.prn SAMPLE.CAT
open_sample
pid=$(catprint_pid) || fail "catprint's process not found"
kill -TERM "$pid"
expect_sane_exit 143
pass
