#!/usr/bin/env bash
# Three games on 127.0.0.1: a host and two that join it by typed address. Each sends numbered
# messages to the others while datagrams are lost, damaged and held back beneath the network's
# reliable channel; every game applies every message of the others exactly once, in each
# sender's order, and every message gets all its receipts.
source "$(dirname "$0")/net_lib.bash" "$@"

COUNT=40
# Every lost, damaged or held datagram costs the network a resend after a back-off that doubles
# each time the same one is lost again; rates much higher than these stall a loaded machine for
# tens of seconds without testing anything more.
FAULTS=${NET_FAULTS-drop=2,corrupt=2,delay=4}
# A loaded test machine can hold a game off the network for seconds; this test is about loss,
# damage and delay, not about the keep-alive, so the time-out is long.
export KELVORN_NET_TIMEOUT_MS=${KELVORN_NET_TIMEOUT_MS:-60000}
# The host announces the table and the setup values to each joiner: three messages to all for
# the first, four for the second. The joiners wait for the whole table before they speak.
# Each logs once all have said they are done, and stays a little, so that nobody's leaving
# ends the game for another before it has logged.
common="net players 3 30000
net chat $COUNT
net applied $((2 * COUNT)) 150000
net settle 60000
net done 60000
net settle 60000"

start_game host "key Escape
frames 2
net host Exchange 3 $WORK/port.txt
$common
net log $WORK/host.log
net pause 3000
quit" KELVORN_NET_PORT=0 KELVORN_NET_FAULTS=$FAULTS,seed=1
wait_file "$WORK/port.txt" 30 || fail "the host wrote no port: $(cat "$WORK/host.err" 2>/dev/null)"
PORT=$(cat "$WORK/port.txt")

start_game alpha "key Escape
frames 2
net join 127.0.0.1:$PORT alpha
$common
net log $WORK/alpha.log
net pause 2000
quit" KELVORN_NET_FAULTS=$FAULTS,seed=2
sleep 0.5
start_game bravo "key Escape
frames 2
net join 127.0.0.1:$PORT bravo
$common
net log $WORK/bravo.log
net pause 2000
quit" KELVORN_NET_FAULTS=$FAULTS,seed=3

wait_games host alpha bravo

for name in host alpha bravo; do
  log="$WORK/$name.log"
  [ -s "$log" ] || fail "$name wrote no log: $(tail -5 "$WORK/$name.err")"
  head -n 1 "$log" | grep -q 'used=3 ended=0' || fail "$name: $(head -n 1 "$log")"
  head -n 1 "$log" | grep -q 'outstanding=0' || fail "$name still waits for receipts: $(head -n 1 "$log")"
  me=$(field "$log" local)
  for slot in 0 1 2; do
    [ "$slot" = "$me" ] && continue
    # Exactly the sender's COUNT messages, in its order, each once.
    got=$(grep "^chat from=$slot " "$log" | sed 's/.*says //' | tr '\n' ' ')
    want=$(seq 1 $COUNT | tr '\n' ' ')
    [ "$got" = "$want" ] || fail "$name got from slot $slot: $got"
    # Their indexes climb by one.
    grep "^chat from=$slot " "$log" | sed 's/.*index=\([0-9]*\).*/\1/' | awk 'NR > 1 && $1 != prev + 1 { exit 1 } { prev = $1 }' \
      || fail "$name: slot $slot's indexes skip"
  done
  [ "$(grep -c "^chat from=$me " "$log")" = 0 ] || fail "$name applied its own messages"
done
# The three agree on who is in which slot.
[ "$(field "$WORK/host.log" local)" = 0 ] || fail "the host is not slot 0"
[ "$(sort -u <(field "$WORK/alpha.log" local; field "$WORK/bravo.log" local) | tr '\n' ' ')" = "1 2 " ] \
  || fail "the joiners do not hold slots 1 and 2"
echo "net_exchange: ok"
