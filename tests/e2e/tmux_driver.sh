# Driving the real dexlo in a tmux session of 80 x 25 (sourced by the end-to-end tests).
#
# Dexlo drops keys typed while it is busy, so a key is sent only once Dexlo waits
# for it: with DEXLO_TEST_KEYWAIT set, Dexlo appends a line to that file each time it
# blocks for a key, its screen already sent. Every wait of this driver has a limit
# and fails loudly, with the screen, when the limit passes.

E2E_SOCKET=${E2E_SOCKET:-dexlo-e2e-$$}
E2E_SESSION=       # the session of the latest start
E2E_STARTS=0
E2E_LIMIT=${E2E_LIMIT:-10}  # seconds any one wait may take

tm() { tmux -L "$E2E_SOCKET" "$@"; }

# start_dexlo DIR ARGS...: runs dexlo in DIR; its exit status lands in DIR/.status and
# what it writes to stderr in DIR/.stderr. E2E_ENV holds further NAME=VALUE words for
# its environment, E2E_BEFORE a command run in the pane before it; E2E_COLS and
# E2E_ROWS give another terminal size.
E2E_DIR=
E2E_KEYWAITS=
E2E_SENT=0  # key waits that have had their key
start_dexlo() {
  local dir=$1; shift
  E2E_DIR=$dir
  E2E_KEYWAITS="$dir/.keywaits"
  E2E_SENT=0
  rm -f "$dir/.status" "$dir/.stderr"
  : > "$E2E_KEYWAITS"
  local cmd="cd '$dir' && export LANG=C.UTF-8 TERM=screen-256color TZ=UTC DEXLO_TEST_KEYWAIT='$E2E_KEYWAITS' ${E2E_ENV:-} && ${E2E_BEFORE:-} '$DEXLO' $* 2>'$dir/.stderr'; echo \$? > '$dir/.status'; sleep 600"
  # The old session goes only once the new one stands: a server left without a
  # session ends, and a start racing with that end fails.
  local old=$E2E_SESSION
  E2E_STARTS=$((E2E_STARTS + 1))
  E2E_SESSION=dexlo-$E2E_STARTS
  tm new-session -d -s "$E2E_SESSION" -x "${E2E_COLS:-80}" -y "${E2E_ROWS:-25}" "$cmd"
  [ -z "$old" ] || tm kill-session -t "$old" 2>/dev/null || true
}

# The process id of the dexlo running in the pane.
dexlo_pid() { pgrep -P "$(tm display-message -p -t "$E2E_SESSION" '#{pane_pid}')" -f "$DEXLO" | head -n 1; }
screen_text() { tm capture-pane -p -t "$E2E_SESSION"; }

fail() {
  echo "FAIL: $*" >&2
  echo "----- screen -----" >&2
  screen_text >&2
  exit 1
}

# until_true WHAT COMMAND...: runs COMMAND until it succeeds; fails with WHAT after
# E2E_LIMIT seconds (E2E_LIMIT=N for one call gives another limit).
until_true() {
  local what=$1; shift
  local end=$((SECONDS + E2E_LIMIT + 1))
  until "$@"; do
    ((SECONDS < end)) || fail "waited ${E2E_LIMIT}s for: $what"
    sleep 0.01
  done
}

key_waits() { wc -l < "$E2E_KEYWAITS"; }
waiting_for_key() {
  if [ -f "$E2E_DIR/.status" ]; then fail "dexlo ended (status $(cat "$E2E_DIR/.status"))"; fi
  (($(key_waits) > E2E_SENT))
}

# wait_idle: until dexlo waits for a key it has not had yet: the work of the last key
# is done.
wait_idle() { until_true "dexlo to wait for a key" waiting_for_key; }

# key K...: sends each key (tmux key names or single characters) once dexlo waits.
key() {
  local k
  for k in "$@"; do
    wait_idle
    E2E_SENT=$(key_waits)
    tm send-keys -t "$E2E_SESSION" -- "$k"
  done
}

# type_text TEXT: types the characters of TEXT one at a time.
type_text() {
  local s=$1 i
  for ((i = 0; i < ${#s}; i++)); do
    wait_idle
    E2E_SENT=$(key_waits)
    tm send-keys -t "$E2E_SESSION" -l -- "${s:i:1}"
  done
}

# send_text TEXT: sends the characters of TEXT in one write once dexlo waits, as a
# fast typist over SSH or an unbracketed paste delivers them.
send_text() {
  wait_idle
  E2E_SENT=$(key_waits)
  tm send-keys -t "$E2E_SESSION" -l -- "$1"
}

# paste_text TEXT: pastes TEXT as a terminal does (bracketed, since dexlo asks for it).
paste_text() {
  wait_idle
  E2E_SENT=$(key_waits)
  tm set-buffer -b e2e -- "$1"
  tm paste-buffer -p -d -b e2e -t "$E2E_SESSION"
}

on_screen() { screen_text | grep -qF -- "$1"; }
not_on_screen() { ! on_screen "$1"; }
row() { screen_text | sed -n "${1}p"; }
row_has() { row "$1" | grep -qF -- "$2"; }
row_is() { [ "$(row "$1")" = "$2" ]; }

# wait_for TEXT: until TEXT is on the screen. wait_gone TEXT: until it is not.
wait_for() { until_true "$1 on the screen" on_screen "$1"; }
wait_gone() { until_true "$1 to leave the screen" not_on_screen "$1"; }
# expect_row N TEXT: until screen row N (1-based) holds TEXT.
expect_row() { until_true "row $1 to hold: $2" row_has "$1" "$2"; }
# expect_row_is N TEXT: until screen row N is exactly TEXT (trailing blanks dropped).
expect_row_is() { until_true "row $1 to be: '$2'" row_is "$1" "$2"; }

has_content() { [ -s "$1" ]; }
holds() { grep -qF -- "$2" "$1" 2>/dev/null; }
# wait_file FILE [TEXT]: until FILE is there and not empty, or holds TEXT.
wait_file() {
  if [ $# -gt 1 ]; then until_true "$1 to hold $2" holds "$1" "$2"; else until_true "$1" has_content "$1"; fi
}

has_ended() { [ -f "$E2E_DIR/.status" ]; }
# wait_exit: until dexlo has ended; exit_status then gives its status.
wait_exit() { until_true "dexlo to end" has_ended; }
exit_status() { cat "$E2E_DIR/.status"; }

stop_tmux() { tm kill-server 2>/dev/null || true; }
