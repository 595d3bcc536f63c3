# Driving the real dexlo in a tmux session of 80 x 25 (sourced by the end-to-end tests).
# Keys go one at a time: the program drops type-ahead before each key it reads.

E2E_SESSION=${E2E_SESSION:-dexlo-e2e-$$}
E2E_SOCKET=${E2E_SOCKET:-dexlo-e2e-$$}

tm() { tmux -L "$E2E_SOCKET" "$@"; }

# start_dexlo DIR ARGS...: runs dexlo in DIR; its exit status lands in DIR/.status.
# E2E_ENV holds further NAME=VALUE words for its environment.
start_dexlo() {
  local dir=$1; shift
  local cmd="cd '$dir' && export LANG=C.UTF-8 TERM=screen-256color TZ=UTC ${E2E_ENV:-} && '$DEXLO' $*; echo \$? > '$dir/.status'; sleep 600"
  rm -f "$dir/.status"
  E2E_PID=
  tm kill-session -t "$E2E_SESSION" 2>/dev/null || true
  tm new-session -d -s "$E2E_SESSION" -x 80 -y 25 "$cmd"
}

screen_text() { tm capture-pane -p -t "$E2E_SESSION"; }

fail() {
  echo "FAIL: $*" >&2
  echo "----- screen -----" >&2
  screen_text >&2
  exit 1
}

# wait_for TEXT [SECONDS]: until TEXT is on the screen.
wait_for() {
  local text=$1 limit=${2:-5} i
  for ((i = 0; i < limit * 20; i++)); do
    screen_text | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  fail "waited for: $text"
}

# row N: the text of screen row N (1-based).
row() { screen_text | sed -n "${1}p"; }

expect_row() {
  local n=$1 text=$2
  row "$n" | grep -qF -- "$text" || fail "row $n lacks: $text"
}

# wait_idle: until dexlo sleeps in poll(), that is, waits for a key. A key sent while
# it is busy would be type-ahead, which the program drops before it reads a key.
E2E_PID=
wait_idle() {
  local i seen=0 stat
  if [ -z "$E2E_PID" ] || [ ! -d "/proc/$E2E_PID" ]; then
    E2E_PID=$(pgrep -P "$(tm display-message -p -t "$E2E_SESSION" '#{pane_pid}')" -x dexlo | head -n 1 || true)
    [ -n "$E2E_PID" ] || return 0
  fi
  for ((i = 0; i < 400; i++)); do
    read -r stat < "/proc/$E2E_PID/stat" 2>/dev/null || return 0
    stat=${stat##*) }
    if [ "${stat%% *}" = S ] && grep -q poll "/proc/$E2E_PID/wchan" 2>/dev/null; then
      seen=$((seen + 1))
      [ $seen -ge 2 ] && return 0
    else
      seen=0
    fi
    sleep 0.02
  done
}

# key K...: sends each key (tmux key names or single characters) on its own.
key() {
  local k
  for k in "$@"; do
    wait_idle
    tm send-keys -t "$E2E_SESSION" -- "$k"
    sleep 0.06
  done
}

# type_text TEXT: sends the characters of TEXT one at a time.
type_text() {
  local s=$1 i
  for ((i = 0; i < ${#s}; i++)); do
    wait_idle
    tm send-keys -t "$E2E_SESSION" -l -- "${s:i:1}"
    sleep 0.03
  done
}

wait_exit() {
  local dir=$1 i
  for ((i = 0; i < 100; i++)); do
    [ -f "$dir/.status" ] && return 0
    sleep 0.05
  done
  fail "dexlo did not end"
}

stop_tmux() { tm kill-server 2>/dev/null || true; }
