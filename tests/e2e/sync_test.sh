#!/usr/bin/env bash
# add --sync on the real binary, as a nightly job runs it over a folder of diskettes:
# 20 images (5 of them zipped) and one file that is no image. Each source's volume is
# found again by its record in the companion file; unchanged images are not read; a
# touched one is read again into its volume, keeping its label and comments; --prune
# removes the volumes of sources gone, but not when their folder is gone too. The
# reads are counted as the kernel sees the files opened.
set -euo pipefail
DEXLO=${1:?usage: sync_test.sh DEXLO_BINARY}
source "$(dirname "$0")/cli_support.sh"
in_scratch mformat mcopy zip python3

mkdir shelf
printf 'x' > README.TXT
for i in $(seq -w 1 20); do
  if [ "$i" -le 10 ]; then mformat -C -f 360 -v "GAME$i" -i "shelf/d$i.img" ::
  else mformat -C -f 360 -i "shelf/d$i.img" ::; fi   # unlabelled: DISKnnn
  mcopy -i "shelf/d$i.img" README.TXT ::
done
for i in 04 08 12 16 20; do (cd shelf && zip -q -m "d$i.zip" "d$i.img"); done
printf 'not an image\n' > shelf/notes.txt
labels() { "$DEXLO" list S.CAT | cut -f1 | sort -u | tr '\n' ' '; }
# counted EXPECTED ARGS...: as status, with the files of shelf/ that dexlo opened (as
# the kernel saw them: tests/e2e/count_opens.py), each once, in opened.
counted() {
  local want=$1; shift
  local got=0
  python3 "$support/count_opens.py" shelf opens "$DEXLO" "$@" >out 2>err || got=$?
  [ "$got" = "$want" ] || { cat err >&2; fail "dexlo $* gave status $got, not $want"; }
  sort -u opens | tr '\n' ' ' > opened
}

# --- the first run: 20 volumes, the bad source named, status 3 -------------------------
counted 3 add --sync S.CAT shelf/*
grep -q '^dexlo add: shelf/notes.txt: ' err || fail "the bad source is not named: $(cat err)"
[ "$(wc -w < opened)" = 21 ] || fail "not every source was opened: $(cat opened)"
[ "$(grep -c ' entr[a-z]*) from ' err)" = 20 ] || fail "not 20 volumes read: $(cat err)"
[ "$(labels | wc -w)" = 20 ] || fail "not 20 volumes: $(labels)"
first=$(labels)
# export's volume rows name their source as given; the other rows have none.
status 0 export S.CAT --format tsv
pick tsv export kind,volume,source out > sources
grep -qx "$(printf 'volume\tGAME01\tshelf/d01.img')" sources || fail "GAME01's source: $(cat sources)"
grep -qx "$(printf 'volume\tGAME04\tshelf/d04.zip')" sources || fail "the zipped GAME04's source: $(cat sources)"
[ "$(grep -c '	shelf/' sources)" = 20 ] && [ -z "$(awk -F '\t' '$1 != "volume" && $3 != ""' sources)" ] ||
  fail "not a source for each volume alone: $(cat sources)"

# A comment on the first README, DISK001's (d11.img), as the View's C gives it.
sed -i '0,/^\(32 [^A-Z]*\)F\([TF][TF]README\.TXT\)\r$/s//\1T\2\r\nKept, "always"\r/' S.CAT
grep -q 'Kept, "always"' S.CAT || fail "the comment was not put in"

# --- a second run reads no image and keeps every label and the comment ------------------
counted 3 add --sync S.CAT shelf/*
[ "$(cat opened)" = "notes.txt " ] || fail "images were opened again: $(cat opened)"
[ "$(grep -c ' unchanged from ' err)" = 20 ] || fail "not every image was left unread: $(cat err)"
! grep -q ' entr[a-z]*) from ' err || fail "an image was read again: $(cat err)"
[ "$(labels)" = "$first" ] || fail "the labels changed: $(labels)"
status 0 find S.CAT --comment 'KEPT*'
[ "$(wc -l < out)" = 1 ] || fail "the comment was lost"

# --- a touched image is read again, alone, into its own volume ---------------------------
touch -d "2001-01-01 10:00" shelf/d01.img shelf/d11.img
mcopy -o -i shelf/d11.img README.TXT ::NEW.TXT
counted 3 add --sync S.CAT shelf/*
[ "$(cat opened)" = "d01.img d11.img notes.txt " ] || fail "not only the touched images were opened: $(cat opened)"
[ "$(grep -c ' entr[a-z]*) from ' err)" = 2 ] || fail "not only the touched images were read: $(cat err)"
grep -q '^\[1/21\] GAME01 (1 entry) from shelf/d01.img$' err || fail "GAME01 not read again: $(cat err)"
[ "$(labels)" = "$first" ] || fail "a label changed: $(labels)"
status 0 find S.CAT --comment 'KEPT*'
[ "$(wc -l < out)" = 1 ] || fail "the comment was lost on the read again"
grep -q '^DISK001	' out || fail "the comment is not DISK001's: $(cat out)"
status 0 find S.CAT --name NEW.TXT
grep -q '^DISK001	DISK001:.NEW.TXT' out || fail "the change was not read into DISK001: $(cat out)"

# --- --all-or-nothing writes nothing when a source is bad -----------------------------------
touch shelf/d02.img
cp S.CAT S.KEEP
status 3 add --sync --all-or-nothing S.CAT shelf/*
cmp -s S.CAT S.KEEP || fail "--all-or-nothing wrote"

# --- gone sources: kept and named; --prune removes them while their folder is there --------
rm shelf/d05.img
status 0 add --sync S.CAT shelf/d01.img
grep -q '^dexlo add: GAME05: its source shelf/d05.img is gone; kept$' err || fail "the gone source is not named: $(cat err)"
labels | grep -q GAME05 || fail "a gone source's volume was dropped without --prune"
status 0 add --sync --prune S.CAT shelf/d01.img
grep -q '^dexlo add: GAME05: its source shelf/d05.img is gone; removed$' err || fail "the pruned source is not named: $(cat err)"
! labels | grep -q GAME05 || fail "--prune kept the gone source's volume"
[ "$(labels | wc -w)" = 19 ] || fail "--prune removed more: $(labels)"
# The whole folder gone (an unmounted disk): nothing is pruned.
mv shelf away
status 0 add --sync --prune S.CAT away/d01.img
[ "$(labels | wc -w)" = 19 ] || fail "a folder gone pruned volumes: $(labels)"
grep -q 'is gone; kept$' err || fail "the sources of a folder gone are not named: $(cat err)"
echo "sync: all passed"
