# Shared by the end-to-end tests of the subcommands (sourced, after DEXLO is set):
# a failure that names itself, a run of the binary against its exit status, rows
# compared with their expected file in $expected (DEXLO_CLI_REGENERATE=1 writes it) or
# cut to some columns, and the scratch folder each test runs in.
support="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
fail() { echo "FAIL: $*" >&2; exit 1; }
# status EXPECTED COMMAND...: runs the binary, keeping stdout in out and stderr in err.
status() {
  local want=$1; shift
  local got=0
  "$DEXLO" "$@" >out 2>err || got=$?
  [ "$got" = "$want" ] || { cat err >&2; fail "dexlo $* gave status $got, not $want"; }
}
# same EXPECTED-NAME FILE: FILE's rows, in the columns the expected file names (so a
# column added to the program changes none of them), are the expected file's
# (tests/e2e/rows.py).
same() {
  local regenerate=
  [ "${DEXLO_CLI_REGENERATE:-}" = 1 ] && regenerate=--regenerate
  python3 "$support/rows.py" same "$DEXLO" "$expected/$1" "$2" $regenerate || fail "$1 differs"
}
# pick FORMAT COMMAND COLUMNS FILE: FILE's rows, as dexlo COMMAND wrote them, with only
# the columns named (comma-separated, in their order), each as written.
pick() { python3 "$support/rows.py" pick "$DEXLO" "$@"; }
# in_scratch TOOL...: skips the test (77) without one of the tools, then runs the rest
# in a scratch folder ($work, removed at the end) in UTC and the C locale, with no
# drives or heap budget from the caller's environment.
in_scratch() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
  done
  export TZ=UTC MTOOLS_SKIP_CHECK=1 LC_ALL=C
  unset DEXLO_DRIVES DEXLO_HEAP
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cd "$work"
}
# sector_past IMAGE DIR BYTES: the first sector of the FAT directory DIR of IMAGE that
# does not lie wholly in the first BYTES, as mshowfat chains its clusters and minfo's
# geometry places them (what a read of the image cut there fails at).
sector_past() {
  { minfo -i "$1" ::; echo; mshowfat -i "$1" "$2"; } | awk -F': ' -v dir="${2#::}" -v cut="$3" '
    /^sector size:/ { ss = $2 + 0 } /^cluster size:/ { spc = $2 + 0 }
    /^reserved \(boot\) sectors:/ { res = $2 + 0 } /^fats:/ { fats = $2 + 0 }
    /^sectors per fat:/ { spf = $2 + 0 } /^max available root directory slots:/ { slots = $2 + 0 }
    index($0, "::/" dir " ") == 1 {
      data = res + fats * spf + slots * 32 / ss
      n = split($0, runs, /[<>]/)
      for (i = 2; i <= n; i += 2) {
        split(runs[i], r, "-"); if (r[2] == "") r[2] = r[1]
        for (c = r[1]; c <= r[2]; c++) {
          s = data + (c - 2) * spc
          if ((s + spc) * ss > cut) { print (s * ss >= cut ? s : int(cut / ss)); exit }
        }
      }
    }'
}
