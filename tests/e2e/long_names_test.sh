#!/usr/bin/env bash
# Long names on the real binary, without a terminal: a host folder, archives and a FAT
# image with long names are found by their long names and paths and exported with
# long_name and long_path as the host, the archives' own tools and mdir list them, kept
# in CATALOG.CAT.DXI beside a catalog file that stays as it was; a directory path too
# long for the catalog's 80 characters is exported whole.
set -euo pipefail
DEXLO=${1:?usage: long_names_test.sh DEXLO_BINARY}
source "$(dirname "$0")/cli_support.sh"
export TZ=UTC LC_ALL=C
unset DEXLO_DRIVES DEXLO_HEAP
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# --- a host folder ---------------------------------------------------------------------
mkdir -p "saga/Space Miner Saga (1991)"
printf 'Titan\r\n' > "saga/Space Miner Saga (1991)/Stranded on Titan - Episode One.txt"
printf 'x' > "saga/README.TXT"
status 0 add X.CAT saga --label SAGA --quiet
[ -f X.CAT.DXI ] || fail "no companion file"
grep -q 'STRAND~1.TXT' X.CAT || fail "the catalog lost its DOS name"

status 0 find X.CAT --name '*titan*'
[ "$(cut -f2 out)" = 'SAGA:\SPACEM~1\STRAND~1.TXT' ] || fail "find --name *titan*: $(cat out)"
status 0 find X.CAT --name '*.TXT'
[ "$(wc -l < out)" = 2 ] || fail "find --name *.TXT: $(cat out)"
status 0 find X.CAT --path '*saga*\stranded*'
[ "$(cut -f3 out)" = 'STRAND~1.TXT' ] || fail "find --path over the long path: $(cat out)"
status 0 find X.CAT --path 'SAGA:\SPACEM~1\*'
[ "$(cut -f3 out)" = 'STRAND~1.TXT' ] || fail "find --path over the DOS path: $(cat out)"
status 1 find X.CAT --name '*titan*' --volume 'OTHER*'
status 0 find X.CAT --name '*titan*' --volume 'sa*'

# export: long_name and long_path as the host names them (find lists the same).
status 0 export X.CAT --format json
(cd saga && find . -mindepth 1 | sed 's|^\./||' | sort) > theirs
python3 - out <<'PY' | sort > ours
import json, sys
for line in open(sys.argv[1]):
    row = json.loads(line)
    if row["kind"] == "entry":
        print(row["long_path"].split("\\", 1)[1].replace("\\", "/"))
PY
diff -u theirs ours || fail "export's long paths differ from the host's names"
grep -q '"long_name":"Stranded on Titan - Episode One.txt"' out || fail "export's long_name"
grep -q '"kind":"entry","volume":"SAGA","path":"SAGA:\\\\README.TXT".*"long_name":"README.TXT"' out ||
  fail "a name without a long form exports its DOS name"

# A catalog without long names gets none in its companion (which holds the sources).
mkdir plain && printf 'x' > plain/A.TXT
status 0 add P.CAT plain --label PLAIN --quiet
! grep -qP '\t(name|path|dos)=' P.CAT.DXI || fail "a catalog without long names got long names"

# --- archives: each member's long path as the archive's own tool lists it -------------
if command -v zip >/dev/null && command -v unzip >/dev/null && command -v 7z >/dev/null &&
  command -v bsdtar >/dev/null; then
  mkdir -p tree/mañana "tree/Space Miner Saga (1991)" arcs
  printf 'a' > tree/mañana/señor.doc
  printf 'b' > "tree/Space Miner Saga (1991)/Stranded on Titan - Episode One.txt"
  (cd tree && zip -qr ../arcs/x.zip . && tar cf ../arcs/x.tar -- * && 7z a -bd ../arcs/x.7z -- * >/dev/null)
  # RAR, which no tool here writes: the same tree, made by archive/fixtures/MAKE_RAR.py.
  cp "$(dirname "$0")/../../archive/fixtures/LONGNAME.RAR" arcs/x.rar
  status 0 add A.CAT arcs --label ARCS --quiet
  status 0 export A.CAT --format json
  members() {  # the members of archive $1 as export's long paths give them
    python3 - out "$1" <<'PY' | sort
import json, sys
prefix = "ARCS:\\" + sys.argv[2] + "\\"
for line in open(sys.argv[1]):
    row = json.loads(line)
    if row["kind"] == "entry" and row["long_path"].startswith(prefix):
        print(row["long_path"][len(prefix):].replace("\\", "/"))
PY
  }
  unzip -Z1 arcs/x.zip | sed 's|/$||' | sort > theirs
  members x.zip > ours
  diff -u theirs ours || fail "the ZIP's long paths differ from unzip -Z1"
  LC_ALL=C.UTF-8 bsdtar -tf arcs/x.tar | sed 's|/$||' | sort > theirs
  members x.tar > ours
  diff -u theirs ours || fail "the TAR's long paths differ from bsdtar -tf"
  7z l -ba -slt arcs/x.7z | sed -n 's/^Path = //p' | sort > theirs
  members x.7z > ours
  diff -u theirs ours || fail "the 7z's long paths differ from 7z l"
  LC_ALL=C.UTF-8 bsdtar -tf arcs/x.rar | sed 's|/$||' | sort > theirs
  members x.rar > ours
  diff -u theirs ours || fail "the RAR's long paths differ from bsdtar -tf"
  status 0 find A.CAT --name '*.doc'
  [ "$(wc -l < out)" = 4 ] || fail "find --name *.doc in the archives: $(cat out)"
  status 0 find A.CAT --name '*titan*' --path '*\x.zip\*'
  [ "$(wc -l < out)" = 1 ] || fail "find --path into the ZIP: $(cat out)"
  status 0 find A.CAT --name '*titan*' --path '*\x.rar\space miner saga (1991)\*'
  [ "$(wc -l < out)" = 1 ] || fail "find --name and --path into the RAR: $(cat out)"
fi

# --- a FAT image with long names, made by mtools ---------------------------------------
if command -v mformat >/dev/null && command -v mdir >/dev/null; then
  export MTOOLS_SKIP_CHECK=1
  mformat -C -f 1440 -v VFAT -i v.img ::
  mmd -i v.img "::/Space Miner Saga (1991)"
  printf 'a' > one.txt
  mcopy -i v.img one.txt "::/Space Miner Saga (1991)/Stranded on Titan - Episode One.txt"
  mcopy -i v.img one.txt "::/señor.doc"
  mcopy -i v.img one.txt "::/PLAIN.TXT"
  mcopy -i v.img one.txt "::/lower.txt"
  status 0 add V.CAT v.img --quiet
  status 0 find V.CAT --name '*titan*'
  [ "$(wc -l < out)" = 1 ] || fail "find --name *titan* on the FAT image: $(cat out)"
  status 0 export V.CAT --format json
  LC_ALL=C.UTF-8 mdir -i v.img -/ -b :: | sed 's|^::/||; s|/$||' | sort > theirs
  python3 - out <<'PY' | sort > ours
import json, sys
for line in open(sys.argv[1]):
    row = json.loads(line)
    if row["kind"] == "entry":
        print(row["long_path"].split("\\", 1)[1].replace("\\", "/"))
PY
  diff -u theirs ours || fail "the FAT image's long paths differ from mdir"
fi

# --- CD images with Rock Ridge and Joliet names, made by genisoimage -J -R and -J -------
# (platform/media/fixtures/MAKE_IMAGES.sh); the long paths as isoinfo -R / -J lists them.
media="$(cd "$(dirname "$0")/../../platform/media/fixtures" && pwd)"
for disc in rr:-R j:-J; do
  iso="$media/names_${disc%%:*}.iso"
  status 0 add I.CAT "$iso" --label "${disc%%:*}" --quiet
  status 0 find I.CAT --name '*titan*' --volume "${disc%%:*}"
  grep -qF '\SPACE_MI\STRANDED.TXT' out || fail "find --name *titan* on $iso: $(cat out)"
  [ "$(wc -l < out)" = 1 ] || fail "find --name *titan* on $iso: $(cat out)"
  status 0 find I.CAT --path '*Space Miner*\Maps\*.doc' --volume "${disc%%:*}"
  [ "$(wc -l < out)" = 1 ] || fail "find --path on $iso: $(cat out)"
  if command -v isoinfo >/dev/null; then
    # isoinfo writes Joliet names in ISO-8859-1, Rock Ridge names as recorded (UTF-8).
    charset=utf-8 && [ "${disc#*:}" = -J ] && charset=latin1
    isoinfo "${disc#*:}" -l -i "$iso" | iconv -f "$charset" -t utf-8 | python3 -c '
import re, sys
for line in sys.stdin:
    line = line.rstrip("\n")
    if line.startswith("Directory listing of "):
        d = line[22:]
    elif line.startswith("-"):
        print(d + re.sub(r"^.*?\]  ", "", line).rstrip(" "))' | sort > theirs
    status 0 export I.CAT --format json
    python3 - out "${disc%%:*}" <<'PY' | sort > ours
import json, sys
for line in open(sys.argv[1]):
    row = json.loads(line)
    if row["kind"] == "entry" and row["volume"] == sys.argv[2].upper() and "D" not in row["attributes"]:
        print(row["long_path"].split("\\", 1)[1].replace("\\", "/"))
PY
    diff -u theirs ours || fail "$iso: the long paths differ from isoinfo ${disc#*:}"
  fi
done

# --- dupes by long names: an alias names another file on each volume ------------------
mkdir -p dup/one dup/two
printf 'a' > 'dup/one/Stranded A.txt' && printf 'b' > 'dup/one/Stranded B.txt' && printf 'b' > 'dup/two/Stranded B.txt'
status 0 add D.CAT dup/one --label ONE --quiet
status 0 add D.CAT dup/two --label TWO --quiet
status 0 dupes D.CAT
[ "$(cut -f1,3,5,11 out)" = "$(printf '1\tONE\tSTRAND~2.TXT\tStranded B.txt\n1\tTWO\tSTRAND~1.TXT\tStranded B.txt')" ] ||
  fail "dupes by long name: $(cat out)"

# --- images entered in a folder and in a ZIP, a ZIP in a ZIP: their entries' long paths
# go through the long path of the image or archive they are in ---------------------------
if command -v mformat >/dev/null && command -v zip >/dev/null; then
  export MTOOLS_SKIP_CHECK=1
  mkdir -p 'shelf/Old Disks'
  mformat -C -f 360 -v GAME -i 'shelf/Old Disks/Game Disk One.img' ::
  mmd -i 'shelf/Old Disks/Game Disk One.img' '::/Space Miner Saga (1991)'
  printf 't' > titan.txt
  mcopy -i 'shelf/Old Disks/Game Disk One.img' titan.txt '::/Space Miner Saga (1991)/Stranded on Titan.txt'
  # A member's DOS name is the first 12 characters of its stored path: GAME2.IMG is entered.
  cp 'shelf/Old Disks/Game Disk One.img' GAME2.IMG
  printf 'd' > 'Deep Name.txt' && zip -q INNER.ZIP 'Deep Name.txt'
  zip -q 'shelf/Old Disks/Two Disks.zip' GAME2.IMG INNER.ZIP
  status 0 add S.CAT shelf --label SHELF --quiet
  status 0 export S.CAT --format tsv
  for want in 'SHELF:\Old Disks\Game Disk One.img\Space Miner Saga (1991)\Stranded on Titan.txt' \
              'SHELF:\Old Disks\Two Disks.zip\GAME2.IMG\Space Miner Saga (1991)\Stranded on Titan.txt' \
              'SHELF:\Old Disks\Two Disks.zip\INNER.ZIP\Deep Name.txt'; do
    cut -f11 out | grep -qxF "$want" || fail "no entry under the image's long path $want: $(cut -f11 out)"
  done
  status 0 find S.CAT --path '*\Game Disk One.img\*titan*'
  [ "$(wc -l < out)" = 1 ] || fail "find --path through the image: $(cat out)"
fi

# --- a path longer than the catalog's 80 characters ------------------------------------
deep=long/DIRNAME1/DIRNAME2/DIRNAME3/DIRNAME4/DIRNAME5/DIRNAME6/DIRNAME7/DIRNAME8
mkdir -p "$deep" && printf 'x' > "$deep/F8.TXT"
status 0 add L.CAT long --label LONGLABEL11 --quiet
status 0 export L.CAT --format tsv
pick tsv export kind,volume,path,name,size,date,attributes,archive,comment,long_name,long_path out > rows && mv rows out
whole='LONGLABEL11:\DIRNAME1\DIRNAME2\DIRNAME3\DIRNAME4\DIRNAME5\DIRNAME6\DIRNAME7\DIRNAME8'
grep -qF "entry	LONGLABEL11	$whole\\F8.TXT	F8.TXT	" out || fail "the deep entry is not exported under its whole path"
grep -qxF "directory	LONGLABEL11	$whole							DIRNAME8	$whole" out ||
  fail "the deep directory is not exported under its whole path"
status 0 find L.CAT --name F8.TXT
grep -qF "$whole\\F8.TXT" out || fail "find lists the deep entry under a cut path: $(cat out)"
echo ok
