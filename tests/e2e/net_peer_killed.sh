#!/usr/bin/env bash
# Three games on 127.0.0.1; once they have exchanged messages one of them is killed: first a
# joiner, then, in a second session, the host. The others notice by the keep-alive time-out
# (when the host goes, the session moves to another machine first) and end the network game;
# nobody crashes, and each writes what it applied before.
source "$(dirname "$0")/net_lib.bash" "$@"

# round VICTIM: one session of three games, of which VICTIM is killed.
round() {
  local victim=$1 name
  rm -rf "$WORK/port.txt" "$WORK"/host* "$WORK"/alpha* "$WORK"/bravo*
  start_game host "key Escape
frames 2
net host Killed 3 $WORK/port.txt
net players 3 30000
net chat 5
net applied 10 30000
net log $WORK/host.ready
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

  for name in host alpha bravo; do
    wait_file "$WORK/$name.ready" 60 || fail "$name never got the others' messages: $(tail -5 "$WORK/$name.err")"
  done
  kill -9 "$(cat "$WORK/$victim.pid")"

  local survivors=()
  for name in host alpha bravo; do [ "$name" = "$victim" ] || survivors+=("$name"); done
  wait_games "${survivors[@]}"
  for name in "${survivors[@]}"; do
    log="$WORK/$name.log"
    [ -s "$log" ] || fail "$name wrote no log after $victim was killed: $(tail -5 "$WORK/$name.err")"
    head -n 1 "$log" | grep -q 'ended=1' || fail "$name did not see $victim leave: $(head -n 1 "$log")"
    [ "$(grep -c '^chat' "$log")" = 10 ] || fail "$name applied $(grep -c '^chat' "$log") messages, not 10"
  done
}

round bravo
round host
echo "net_peer_killed: ok"
