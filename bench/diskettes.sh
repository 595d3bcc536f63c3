# What the benchmarks of add share: the diskette images they read, made with mtools in
# the current folder, the reference that reads zipped ones, the timing of two sides run
# in turn and the line that reports a figure beside its aim. Sourced by
# cli_bench.sh, nest_bench.sh and shelf_bench.sh.

# template.img: an unlabelled 1.44 MB diskette of 30 files of 1 to 30 KB, 9 in its
# root and 21 in SUB (the files are kept in files/).
make_template() {
  mkdir -p files
  for i in $(seq -w 1 30); do head -c $((10#$i * 1000)) /dev/urandom > "files/FILE$i.DAT"; done
  mformat -C -f 1440 -i template.img ::
  mmd -i template.img ::SUB
  mcopy -i template.img files/FILE0*.DAT ::
  mcopy -i template.img files/FILE[12]*.DAT files/FILE30.DAT ::SUB
}

# make_diskette N IMAGE: a copy of the template with a README.TXT of its own.
make_diskette() {
  cp --sparse=always template.img "$2"
  printf 'diskette %s\r\n' "$1" > README.TXT
  mcopy -o -i "$2" README.TXT ::
}

# zip_diskettes COUNT FOLDER: FOLDER/DISKnnn.ZIP, each holding one diskette DISKnnn.IMG.
zip_diskettes() {
  for i in $(seq -w 1 "$1"); do
    make_diskette "$i" "DISK$i.IMG"
    zip -q -X "$2/DISK$i.ZIP" "DISK$i.IMG"
    rm "DISK$i.IMG"
  done
}

# unzip_and_mdir FOLDER: what a user does without Dexlo: each FOLDER/*.ZIP's image
# unzipped to a temp file and listed with mdir.
unzip_and_mdir() {
  for z in "$1"/*.ZIP; do
    unzip -p "$z" > disk.tmp
    mdir -/ -a -i disk.tmp :: > /dev/null
  done
  rm -f disk.tmp
}

# report NAME DEXLO-SECONDS TOOL TOOL-SECONDS AIM: one figure, its ratio and its aim.
report() {
  awk -v n="$1" -v d="$2" -v t="$3" -v s="$4" -v aim="$5" 'BEGIN {
    r = s > 0 ? d / s : 0
    printf "%s: dexlo %.3f s, %s %.3f s, ratio %.2fx (aim at most %sx)\n", n, d, t, s, r, aim }'
}

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# interleave NAME-A COMMAND-A NAME-B COMMAND-B: runs each side $runs times, in turn,
# their times in NAME-A.times and NAME-B.times.
interleave() {
  : > "$1.times"
  : > "$3.times"
  for _ in $(seq 1 "$runs"); do
    t0=$(now); $2; t1=$(now); $4; t2=$(now)
    echo "$t1 - $t0" | bc >> "$1.times"
    echo "$t2 - $t1" | bc >> "$3.times"
  done
}
