#!/usr/bin/env bash
# Characters typed, sent together and pasted, on the real binary in tmux: accented
# letters in a comment reach the catalog file as CP437, and a path sent in one write
# at the path prompt is read whole.
set -euo pipefail
DEXLO=${1:?usage: characters_test.sh DEXLO_BINARY}
here="$(cd "$(dirname "$0")" && pwd)"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

source "$here/tmux_driver.sh"
work=$(mktemp -d); [ -z "${KEEP:-}" ] || echo "work: $work"
trap 'stop_tmux; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8  # the texts below are UTF-8, one character a send

mkdir -p "$work/tree/SUB"
printf 'x\r\n' > "$work/tree/SUB/ONE.TXT"
printf 'x\r\n' > "$work/tree/SUB/TWO.TXT"
printf 'x\r\n' > "$work/tree/TOP.TXT"

leave() {
  key Escape; wait_for "EXIT TO DOS"; key y; wait_exit
  [ "$(exit_status)" = 0 ] || fail "exit status $(exit_status)"
}

# --- a path sent in one write at the path prompt is read whole --------------------
start_dexlo "$work" --drive "D=$work/tree"
wait_for "Press any key to continue"; key x
wait_for "Read Catalog from disk"; key Enter
wait_for "New File?"; key y
wait_for "View  Update"
key u; wait_for "Read disks into catalog"
key '*'; key Enter
wait_for "Enter COMPLETE PATH"
send_text 'd:\sub'
expect_row 15 'd:\sub'
key Enter
wait_for "Read disks into catalog"
key Escape; wait_for "View  Update"
key v; wait_for "Entries:     2"
on_screen "ONE.TXT" || fail "the directory read is not D:\\SUB"

# --- café Ü½ typed into one comment and pasted into the next ----------------------
key c
type_text 'café Ü½'
expect_row 11 'café Ü½'
key PageDown
paste_text 'café Ü½'
expect_row 11 'café Ü½'
key Enter
key w; wait_for "Write Catalog to disk"; key Enter; wait_idle
[ "$(grep -c $'^caf\x82 \x9a\xab\r$' "$work/CATALOG.CAT")" = 2 ] ||
  fail "the comments are not CP437 in the catalog: $(od -c "$work/CATALOG.CAT" | head -40)"
key Escape; wait_for "View  Update"
leave
echo "characters checked"
