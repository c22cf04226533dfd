# Shared by the network end-to-end scripts: several headless games on 127.0.0.1, each in its
# own copy of the install folder, one hosting on a free port and the others joining it.
# Usage: source "$(dirname "$0")/net_lib.bash" "$@"
source "$(dirname "${BASH_SOURCE[0]}")/lib.bash" "$@"

GAME=$(realpath "$GAME")
# Seconds that wait_games gives the games in all.
NET_RUN_LIMIT=${NET_RUN_LIMIT:-240}
declare -a NET_PIDS=()
trap 'for p in "${NET_PIDS[@]}"; do kill "$p" 2>/dev/null || true; done; [ -n "${NET_KEEP:-}" ] || rm -rf "$WORK"' EXIT

# start_game NAME SCRIPT_TEXT [ENV=VALUE ...]: starts one game in the background, in its own copy
# of the install folder; the game's pid goes to NET_PIDS and $WORK/NAME.pid, its stderr to
# $WORK/NAME.err. The script's own waits are bounded; wait_games bounds the rest. The host
# listens on a port the system picks (KELVORN_NET_PORT=0) and writes it down: nothing is fixed.
start_game() {
  local name=$1 script=$2
  shift 2
  mkdir -p "$WORK/$name"
  cp -r "$WORK/data" "$WORK/$name/data"
  printf '%s\n' "$script" > "$WORK/$name/script.txt"
  (cd "$WORK/$name" && exec env "$@" "$GAME" --headless --data "$WORK/$name/data" --script "$WORK/$name/script.txt" \
    2> "$WORK/$name.err") &
  local pid=$!
  NET_PIDS+=("$pid")
  echo "$pid" > "$WORK/$name.pid"
}

# wait_games NAME...: until each game has ended (at most NET_RUN_LIMIT seconds in all); fails
# when one did not exit 0.
wait_games() {
  local name pid rc deadline=$((SECONDS + NET_RUN_LIMIT))
  for name in "$@"; do
    pid=$(cat "$WORK/$name.pid")
    while kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && { kill -9 "$pid"; fail "$name did not end: $(tail -5 "$WORK/$name.err")"; }
    set +e
    wait "$pid"
    rc=$?
    set -e
    [ "$rc" = 0 ] || fail "$name exited with $rc: $(tail -5 "$WORK/$name.err")"
  done
}

# wait_file FILE SECONDS: until FILE exists and is not empty.
wait_file() {
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
