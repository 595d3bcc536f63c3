#!/usr/bin/env bash
# A directory the user may not read is said once per volume, as a user other than
# root (root reads every directory): run as nobody through setpriv when this runs as
# root, skipped when neither is possible.
set -euo pipefail
DEXLO=${1:?usage: unreadable_dir_test.sh DEXLO_BINARY}
source "$(dirname "$0")/cli_support.sh"
export LC_ALL=C
unset DEXLO_DRIVES DEXLO_HEAP
as_user=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null && id nobody >/dev/null 2>&1 || { echo "no user to run as"; exit 77; }
  as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
fi
work=$(mktemp -d)
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/src/LOCKED" "$work/src/LOCKED2" "$work/src/OPEN"
touch "$work/src/LOCKED/SECRET.TXT" "$work/src/OPEN/FILE.TXT"
ln -s OPEN "$work/src/LINK"
[ "$(id -u)" = 0 ] && chown -R nobody "$work"
chmod 755 "$work"
chmod 000 "$work/src/LOCKED" "$work/src/LOCKED2"
"${as_user[@]}" "$DEXLO" --version >/dev/null 2>&1 || { echo "dexlo cannot be run as that user"; exit 77; }
cd "$work"
got=0
"${as_user[@]}" "$DEXLO" add --quiet C.CAT src 2> err || got=$?
[ "$got" = 0 ] || fail "add gave status $got: $(cat err)"
[ "$(grep -c 'could not be read' err)" = 1 ] || fail "not said once: $(cat err)"
grep -qx 'dexlo add: src: 2 directories could not be read, first: src/LOCKED' err || fail "the notice: $(cat err)"
grep -q LINK err && fail "the link was mentioned: $(cat err)"
echo "unreadable directories: all passed"
