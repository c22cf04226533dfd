#!/usr/bin/env bash
# Three games on 127.0.0.1; once they have exchanged messages one joiner is killed. The host
# notices by the keep-alive time-out and ends the network game, which ends it for the other
# joiner too; nobody crashes, and both write what they applied before.
source "$(dirname "$0")/net_lib.bash" "$@"

start_game host "key Escape
frames 2
net host Killed 3 $WORK/port.txt
net players 3 30000
net chat 5
net applied 10 30000
net ended 30000
net log $WORK/host.log
quit" KELVORN_NET_PORT=0 KELVORN_NET_TIMEOUT_MS=1500
wait_file "$WORK/port.txt" 30 || fail "the host wrote no port: $(cat "$WORK/host.err" 2>/dev/null)"
PORT=$(cat "$WORK/port.txt")
for name in alpha bravo; do
  start_game $name "key Escape
frames 2
net join 127.0.0.1:$PORT $name
net players 3 30000
net chat 5
net applied 10 30000
net log $WORK/$name.ready
net ended 30000
net log $WORK/$name.log
quit" KELVORN_NET_TIMEOUT_MS=1500
  sleep 0.5
done

wait_file "$WORK/bravo.ready" 60 || fail "bravo never got the others' messages: $(tail -5 "$WORK/bravo.err")"
kill -9 "$(cat "$WORK/bravo.pid")"

wait_games host alpha
for name in host alpha; do
  log="$WORK/$name.log"
  [ -s "$log" ] || fail "$name wrote no log: $(tail -5 "$WORK/$name.err")"
  head -n 1 "$log" | grep -q 'ended=1' || fail "$name did not see the player leave: $(head -n 1 "$log")"
  [ "$(grep -c '^chat' "$log")" = 10 ] || fail "$name applied $(grep -c '^chat' "$log") messages, not 10"
done
echo "net_peer_killed: ok"
