#!/usr/bin/env bash
# Two games on 127.0.0.1 start a network battle; on its turn the host opens the chat box with the
# chat button, types a line, sends it with Enter and ends the typing with Escape. The line reaches
# the other game, and the host's screen shows the box while it types.
source "$(dirname "$0")/net_lib.bash" "$@"

SCENARIO=ford.scn
export KELVORN_NET_TIMEOUT_MS=${KELVORN_NET_TIMEOUT_MS:-60000}

finish() {
  echo "net settle 60000
net done 60000
net settle 60000
dump $WORK/$1.dump
net log $WORK/$1.log
net pause 2000
quit"
}

start_game host "key Escape
frames 2
net setuphost Battle 2 $WORK/port.txt
net players 2 60000
net settle 60000
net start $SCENARIO
net started 60000
frames 5
net turn 60000
frames 3
click 774 341
frames 3
text hello there
frames 3
key Return
frames 3
text and more
frames 3
capture $WORK/host.bmp
key Escape
frames 3
$(finish host)" KELVORN_NET_PORT=0
wait_file "$WORK/port.txt" 30 || fail "the host wrote no port: $(cat "$WORK/host.err" 2>/dev/null)"
PORT=$(cat "$WORK/port.txt")

start_game guest "key Escape
frames 2
net setupjoin 127.0.0.1:$PORT guest Battle
net players 2 60000
net started 90000
frames 5
$(finish guest)"

wait_games host guest

[ -s "$WORK/host.bmp" ] || fail "the host made no capture"
[ -n "${CHAT_CAPTURE:-}" ] && cp "$WORK/host.bmp" "$CHAT_CAPTURE"
[ -s "$WORK/guest.log" ] || fail "the guest wrote no log"
grep -q '^chat from=0 .*text=hello there$' "$WORK/guest.log" || fail "the line did not reach the guest: $(cat "$WORK/guest.log")"
grep -q '^chat from=0 .*text=and more$' "$WORK/guest.log" || fail "the line ended with Escape did not reach the guest"
echo "chat_box: the host's lines reached the guest"
