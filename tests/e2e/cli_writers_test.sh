#!/usr/bin/env bash
# Writers of one catalog at once, without a terminal: parallel adds keep every volume,
# an add waits for the lock file's holder (or with --no-wait refuses at once), a
# symbolic link or a read-only catalog is treated as the screen treats it, and names
# echoed on stderr carry no control characters.
set -euo pipefail
DEXLO=${1:?usage: cli_writers_test.sh DEXLO_BINARY}
source "$(dirname "$0")/cli_support.sh"
in_scratch mformat flock
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT  # its writers in the background too

volumes() { "$DEXLO" export "$1" --format csv | grep -c '^volume,'; }

mformat -C -f 160 -v ONE -i one.img ::
mformat -C -f 160 -v TWO -i two.img ::
# A catalog big enough that each add spends a while between its read and its write.
mkdir -p tree
for d in $(seq 1 20); do mkdir tree/D$d; (cd tree/D$d && touch $(seq -f 'F%g.TXT' 1 500)); done
status 0 add --quiet BIG.CAT tree

# --- ten pairs of parallel adds keep every volume ------------------------------------
for pair in $(seq 1 10); do
  "$DEXLO" add --quiet BIG.CAT one.img 2>err1 & a=$!
  "$DEXLO" add --quiet BIG.CAT two.img 2>err2 & b=$!
  wait $a || fail "pair $pair: the first add failed: $(cat err1)"
  wait $b || fail "pair $pair: the second add failed: $(cat err2)"
done
[ "$(volumes BIG.CAT)" = 21 ] || fail "volumes were lost: $(volumes BIG.CAT) of 21"
[ -f BIG.LCK ] || fail "no lock file beside the catalog"

# --- an add waits for the holder, or refuses with --no-wait ---------------------------
status 0 add --quiet C.CAT one.img
cp C.CAT C.KEEP
printf '4242 otherhost dexlo add\n' > C.LCK
flock C.LCK sleep 1.5 & holder=$!
sleep 0.3
status 2 add --no-wait C.CAT two.img
grep -qx 'dexlo add: C.CAT is being written by dexlo add (pid 4242 on otherhost)' err || fail "--no-wait: $(cat err)"
cmp -s C.CAT C.KEEP || fail "--no-wait changed the catalog"
status 0 add C.CAT two.img
wait $holder
[ "$(grep -c 'waiting for' err)" = 1 ] || fail "the wait is not said once: $(cat err)"
grep -q '^dexlo add: waiting for C.CAT (dexlo add, pid 4242 on otherhost)$' err || fail "waiting: $(cat err)"
[ "$(volumes C.CAT)" = 2 ] || fail "the add after the wait lost a volume"
grep -q " $(hostname) dexlo add" C.LCK || fail "the lock file does not name its last holder: $(cat C.LCK)"

# --- a linked catalog stays a link; a read-only one is refused -----------------------
mkdir -p real
status 0 add --quiet real/L.CAT one.img
ln -s real/L.CAT link.cat
status 0 add --quiet link.cat two.img
[ -L link.cat ] || fail "add replaced the link with a file"
[ "$(volumes real/L.CAT)" = 2 ] || fail "add did not write through the link"
chmod a-w real/L.CAT
cp real/L.CAT L.KEEP
status 2 add --quiet real/L.CAT one.img
cmp -s real/L.CAT L.KEEP || fail "add wrote over a read-only catalog"
chmod u+w real/L.CAT

# --- a lock file that cannot be used refuses the write, each way ----------------------
# Two adds at once against a planted lock: both refuse with status 2 and say why; none
# writes unlocked and silently, none hangs, the catalog and the victim stay.
mkdir -m 777 shared && chmod 711 "$work"
as_nobody=()
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
for way in directory link fifo private; do
  [ $way = private ] && [ ${#as_nobody[@]} = 0 ] && continue
  rm -rf shared/W.CAT shared/W.LCK shared/victim
  status 0 add --quiet shared/W.CAT one.img
  chmod 644 shared/W.CAT
  rm -f shared/W.LCK
  case $way in
    directory) mkdir shared/W.LCK; reason='it is a directory' ;;
    link) echo keep >shared/victim; ln -s victim shared/W.LCK; reason='it is a symbolic link' ;;
    fifo) mkfifo shared/W.LCK; reason='not a regular file' ;;
    private) : >shared/W.LCK; chmod 600 shared/W.LCK; reason='Permission denied' ;;
  esac
  runner=()
  [ $way = private ] && runner=("${as_nobody[@]}")
  cp shared/W.CAT W.KEEP
  for n in 1 2; do
    timeout 20 "${runner[@]}" "$DEXLO" add --quiet shared/W.CAT two.img 2>err$n & eval "p$n=\$!"
  done
  for n in 1 2; do
    got=0; eval "wait \$p$n" || got=$?
    [ $got = 2 ] || fail "$way: add $n gave status $got: $(cat err$n)"
    grep -qx "dexlo add: shared/W.CAT: cannot use the lock file W.LCK: $reason" err$n ||
      fail "$way: add $n: $(cat err$n)"
  done
  cmp -s shared/W.CAT W.KEEP || fail "$way: the catalog was written"
  [ $way != link ] || [ "$(cat shared/victim)" = keep ] || fail "the lock was written through a link"
done

# --- names echoed on stderr carry no control characters ------------------------------
status 3 add S.CAT $'a\e]0;X\a'
! grep -q $'\e' err || fail "an escape reached stderr"
grep -q 'a_]0;X_' err || fail "the name is not shown with _: $(cat err)"
mkdir $'dir\e[31m'
status 0 add X.CAT $'dir\e[31m'
! grep -q $'\e' err || fail "an escape reached stderr from the progress line"
grep -q 'from dir_\[31m' err || fail "progress: $(cat err)"
status 2 list $'N\x01.CAT'
grep -q 'N_.CAT' err || fail "list: $(cat err)"
echo "cli writers: all passed"
