#!/usr/bin/env bash
# Long names on the real screen in tmux at 80 x 25: a host folder added by the command
# line, then the View with L: the long names in the wide window, a letter CP437 lacks as
# _, the long path in the Info box; L again and the screen is as before.
set -euo pipefail
DEXLO=${1:?usage: long_names_screen_test.sh DEXLO_BINARY}
here="$(cd "$(dirname "$0")" && pwd)"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

source "$here/tmux_driver.sh"
work=$(mktemp -d); [ -z "${KEEP:-}" ] || echo "work: $work"
trap 'stop_tmux; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

mkdir -p "$work/saga/Space Miner Saga (1991)"
printf 'x' > "$work/saga/Space Miner Saga (1991)/Stranded on Titan - Episode One.txt"
printf 'x' > "$work/saga/Space Miner Saga (1991)/Price in €.txt"
(cd "$work" && TZ=UTC "$DEXLO" add CATALOG.CAT saga --label SAGA --quiet)

start_dexlo "$work"
wait_for "Press any key to continue"; key x
wait_for "Read Catalog from disk"; key Enter
wait_for "View  Update"
key v; wait_for "Entries:     3"
on_screen "STRAND~1.TXT" || fail "the View does not start with the 12-character names"
on_screen "Long-names" || fail "the menu does not show L"
key l
wait_for "Stranded on Titan - Episode One.txt"
on_screen "Price in _.txt" || fail "€ is not shown as _"
on_screen "Space Miner Saga (1991)" || fail "the folder's long name is not shown"
key i
wait_for "\\Space Miner Saga (1991)"
row_has 3 "┌── Price in _.txt─" || fail "the Info box's border lacks the long name"
key l
wait_gone "Stranded on Titan"
row_has 3 "~1.TXT─" || fail "L again does not show the 12-character names"
row_has 5 "Path  : \\SPACEM~1 " || fail "L again does not show the DOS path"
key Escape; wait_for "View  Update"
key Escape; wait_for "EXIT TO DOS"; key y; wait_exit
[ "$(exit_status)" = 0 ] || fail "exit status $(exit_status)"
echo "long names on the screen checked"
