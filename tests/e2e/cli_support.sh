# Shared by the end-to-end tests of the subcommands (sourced, after DEXLO is set):
# a failure that names itself, a run of the binary against its exit status, and an
# output compared with its expected file in $expected (DEXLO_CLI_REGENERATE=1 writes it),
# and the scratch folder each test runs in.
fail() { echo "FAIL: $*" >&2; exit 1; }
# status EXPECTED COMMAND...: runs the binary, keeping stdout in out and stderr in err.
status() {
  local want=$1; shift
  local got=0
  "$DEXLO" "$@" >out 2>err || got=$?
  [ "$got" = "$want" ] || { cat err >&2; fail "dexlo $* gave status $got, not $want"; }
}
same() {  # same EXPECTED-NAME FILE
  if [ "${DEXLO_CLI_REGENERATE:-}" = 1 ]; then cp "$2" "$expected/$1"; return; fi
  diff -u "$expected/$1" "$2" || fail "$1 differs"
}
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
