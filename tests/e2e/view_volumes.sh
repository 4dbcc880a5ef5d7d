#!/usr/bin/env bash
# View on the sample catalogue: the volume list window, the bar moved with Down, PgDn and Up,
# the volume list opened again in a nested window (V) and closed with Esc.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
start_catprint 80 25 --memory 600000 --printer out.prn SAMPLE.CAT
open_sample

keys v
expect_marked select "    1. GAMES:       "
expect_screen view_volumes
keys Down
expect_marked select "    2. WORK:        "
keys Down
expect_marked select "    3. SOURCE:      "
keys PgDn # past the end of the only page: the last volume
expect_marked select "    4. EMPTY:       "
keys Up
expect_marked select "    3. SOURCE:      "
expect_screen view_volumes

keys v
expect_marked select "    1. GAMES:       "
expect_screen view_volumes_nested
keys Escape # the first window comes back with its bar where it was
expect_marked select "    3. SOURCE:      "
expect_screen view_volumes
keys Escape
expect_screen main_menu
pass
