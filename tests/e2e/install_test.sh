#!/usr/bin/env bash
# Dexlo installed as a Unix tool: cmake --install into a scratch prefix puts the binary,
# the manual page (which names every option of every subcommand) and the completions
# (bash completes "dexlo l" to "list"), and the manual's scripting example runs from
# there.
# Usage: install_test.sh DEXLO_BINARY BUILD_DIR
set -euo pipefail
DEXLO=${1:?usage: install_test.sh DEXLO_BINARY BUILD_DIR}
build=${2:?usage: install_test.sh DEXLO_BINARY BUILD_DIR}
source "$(dirname "$0")/cli_support.sh"
command -v man >/dev/null && command -v mformat >/dev/null || { echo "man or mtools missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/dexlo share/man/man1/dexlo.1 share/bash-completion/completions/dexlo share/zsh/site-functions/_dexlo; do
  [ -s "$prefix/$f" ] || fail "$f not installed"
done
DEXLO="$prefix/bin/dexlo"

# The manual page names every subcommand with each option its --help gives.
MANWIDTH=200 man -l "$prefix/share/man/man1/dexlo.1" > man.txt 2>man.err || fail "man: $(cat man.err)"
subcommands=$("$DEXLO" help | awk '/^Subcommands:/ { on = 1; next } on && /^  [a-z]/ { print $1 } on && /^$/ { exit }')
[ -n "$subcommands" ] || fail "no subcommands in the overview"
for sub in $subcommands; do
  # The subcommand's own part of the page: from its heading to the next one.
  awk -v s="$sub" '/^   [a-z]+$/ { on = ($1 == s) } on' man.txt > part.txt
  [ -s part.txt ] || fail "the manual page has no part for $sub"
  for option in $("$DEXLO" "$sub" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    grep -q -- "$option" part.txt || fail "the manual page lacks $sub $option"
  done
done
for option in $("$DEXLO" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  grep -q -- "$option" man.txt || fail "the manual page lacks $option"
done
for section in ENVIRONMENT FILES "EXIT STATUS"; do grep -q "^$section" man.txt || fail "no $section section"; done
grep -q DEXLO_HEAP man.txt || fail "the manual page lacks DEXLO_HEAP"

# bash, with the completion loaded, completes a subcommand's name and its options.
complete_words() {  # complete_words WORD...: what the completion offers for the last word
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _dexlo; echo "${COMPREPLY[*]}"' \
    _ "$prefix/share/bash-completion/completions/dexlo" "$@"
}
[ "$(complete_words dexlo l)" = list ] || fail "dexlo l<TAB>: $(complete_words dexlo l)"
[ "$(complete_words dexlo dupes --b)" = --by ] || fail "dexlo dupes --b<TAB>: $(complete_words dexlo dupes --b)"
[ "$(complete_words dexlo list X.CAT --format j)" = json ] || fail "--format j<TAB>"

# The manual's scripting example, from the prefix.
export MTOOLS_SKIP_CHECK=1 TZ=UTC
mkdir images
mformat -C -f 360 -v GAMES -i images/a.img ::
printf 'hi\r\n' > README.TXT
mcopy -m -i images/a.img README.TXT ::
PATH="$prefix/bin:$PATH"
dexlo add --quiet CATALOG.CAT images/*.img
dexlo list CATALOG.CAT 'GAM*' > out
grep -q 'README.TXT' out || fail "the example lists nothing: $(cat out)"
dexlo find CATALOG.CAT --name '*.TXT' --format json | grep -q '"name":"README.TXT"' || fail "find from the prefix"
echo "install checked"
