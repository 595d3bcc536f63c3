#!/usr/bin/env bash
# add on damaged sources, on the real binary: what is damaged is lost and said, with
# status 3; the rest is kept. Directory loops (platform/media/fixtures/MAKE_DAMAGED.sh
# and a bind mount inside itself), and labels not written into images whose volume
# does not fit them.
set -euo pipefail
DEXLO=${1:?usage: cli_damage_test.sh DEXLO_BINARY}
source "$(dirname "$0")/cli_support.sh"
here="$(cd "$(dirname "$0")" && pwd)"
media="$here/../../platform/media/fixtures"
archives="$here/../../archive/fixtures/damaged"
export TZ=UTC LC_ALL=C
unset DEXLO_DRIVES DEXLO_HEAP
work=$(mktemp -d)
cleanup() {
  [ -n "${bound:-}" ] && umount "$bound" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

# --- directory loops: not followed, said once, the rest read, status 3 -----------------
for image in loop.img loop.iso; do
  cp "$media/$image" .
  status 3 add LOOP.CAT "$image"
  grep -q "^dexlo add: $image: LOOP:.*: 2 directory loops not followed, first: A:\\\\S.*\\\\L1\$" err ||
    fail "$image: the loops are not said: $(cat err)"
  status 0 find LOOP.CAT --name AFTER.TXT
  [ -s out ] || fail "$image: the directory after the loops was not read"
  rm LOOP.CAT
done

# A bind mount of a directory inside itself (where this user may mount).
mkdir -p tree/TOP/SUB tree/ZZZ
printf 'after\r\n' > tree/ZZZ/AFTER.TXT
if mount --bind tree/TOP tree/TOP/SUB 2>/dev/null; then
  bound="$work/tree/TOP/SUB"
  status 3 add --label TREE BIND.CAT tree
  grep -q 'directory loops not followed, first: A:\\TOP\\SUB' err || fail "the bind mount loop is not said: $(cat err)"
  status 0 find BIND.CAT --name AFTER.TXT
  [ -s out ] || fail "the tree after the bind mount was not read"
  umount "$bound" && bound=
fi

# --- a volume larger than its image: read whole, the label kept in the catalog only ------
for image in trimmed.img bigsector.img; do
  cp "$media/$image" . && chmod u+w "$image" && cp "$image" keep.img
  status 0 add --write-labels LABEL.CAT "$image"
  grep -q "^dexlo add: $image: Label kept in the catalog only: the disk is smaller than its volume\$" err ||
    fail "$image: the label not written is not said: $(cat err)"
  cmp -s "$image" keep.img || fail "$image: a label was written into it"
  grep -q '^\[1/1\] DISK001 ' err || fail "$image: the label is not in the catalog: $(cat err)"
  rm LABEL.CAT
done
status 0 add --write-labels LABEL.CAT trimmed.img
status 0 list LABEL.CAT
grep -q 'DISK001:\\A.TXT' out || fail "the trimmed image was not read whole: $(cat out)"
# --- a root that cannot be read (badroot.iso): no volume, status 3 ---------------------
cp "$media/badroot.iso" .
status 3 add ROOT.CAT badroot.iso
[ ! -e ROOT.CAT ] || fail "a volume was added for a root that cannot be read"

# --- member data that gives nothing readable: each member marked with its archive's
# mark, the volume's notice, status 3 ----------------------------------------------------
mkdir -p members
cp "$archives/BADHUF.LZH" "$archives/LOCPAST.ZIP" "$archives/CUT100.GZ" members/
status 3 add --label MEMBERS MEMBERS.CAT members
grep -q 'MEMBERS:.*: 4 archives and images damaged, first: ' err || fail "the damage is not said: $(cat err)"
status 0 find MEMBERS.CAT --name KEEN1.IMG
[ "$(cut -f8 out | sort | tr '\n' '|')" = '*** CORRUPTED ARCHIVE ***|*** CORRUPTED ARCHIVE ***|*** THIS LZH FILE MAY BE CORRUPTED ***|' ] ||
  fail "the members are not marked: $(cat out)"
grep -q 'CUT100.GZ\\KEEN1.IMG	KEEN1.IMG	0	' out || fail "the cut GZ member's size: $(cat out)"

echo "cli_damage: all passed"
