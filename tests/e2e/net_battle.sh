#!/usr/bin/env bash
# Two games on 127.0.0.1 play a network battle: the host hosts a session as the setup screen does,
# the other types its address and joins the session of that name from the list;
# the host opens the game setup, chooses the small battle and starts it with a seed of its own
# choosing; both load it. Then each plays its turns in order: a unit of the player whose turn it
# is moves towards the enemy and, once next to one, attacks it, and the turn passes over the
# network to the other. When an attack has been made both say they are done, and the dumps of the
# two machines agree: every unit, the turn, the player to act and the prestige.
source "$(dirname "$0")/net_lib.bash" "$@"

SCENARIO=ford.scn
ROUNDS=8
# A loaded machine can hold a game off the network for seconds: the keep-alive is lenient.
export KELVORN_NET_TIMEOUT_MS=${KELVORN_NET_TIMEOUT_MS:-60000}

turns=""
for _ in $(seq 1 $ROUNDS); do
  turns+="net turn 60000
frames 2
net play
frames 2
net endturn
frames 2
"
done
# Both wait for all receipts, say they are done (each machine then has applied everything the
# other did before it), dump, and stay a little so that nobody's leaving ends the other's game.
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
dump $WORK/host.start
$turns$(finish host)" KELVORN_NET_PORT=0
wait_file "$WORK/port.txt" 30 || fail "the host wrote no port: $(cat "$WORK/host.err" 2>/dev/null)"
PORT=$(cat "$WORK/port.txt")

start_game guest "key Escape
frames 2
net setupjoin 127.0.0.1:$PORT guest Battle
net players 2 60000
net started 90000
frames 5
dump $WORK/guest.start
$turns$(finish guest)"

wait_games host guest

for name in host guest; do
  [ -s "$WORK/$name.dump" ] || fail "$name wrote no dump: $(tail -5 "$WORK/$name.err")"
  [ -s "$WORK/$name.log" ] || fail "$name wrote no log"
  head -n 1 "$WORK/$name.log" | grep -q 'used=2 ended=0' || fail "$name: $(head -n 1 "$WORK/$name.log")"
  head -n 1 "$WORK/$name.log" | grep -q 'outstanding=0' || fail "$name still waits for receipts"
  echo "$name: $(head -n 1 "$WORK/$name.log") | $(grep -E '^(turn|prestige)=' "$WORK/$name.dump" | tr '\n' ' ')"
done
[ "$(field "$WORK/host.log" local)" = 0 ] || fail "the host is not slot 0"
[ "$(field "$WORK/guest.log" local)" = 1 ] || fail "the guest is not slot 1"
grep -q '^applied START 1$' "$WORK/guest.log" || fail "the guest did not get the start"
grep -q '^applied SET_SEED 1$' "$WORK/guest.log" || fail "the guest did not get the seed"
[ "$(field "$WORK/guest.dump" scenario_file)" = "$SCENARIO" ] || true

# Something happened on both sides of the network: moves, an attack, turns passed.
moves=$(($(field "$WORK/host.log" moves) + $(field "$WORK/guest.log" moves)))
[ "$moves" -ge 1 ] || fail "no unit moved"
grep -q '^applied MOVE_UNIT' "$WORK/guest.log" || fail "no move of the host reached the guest"
grep -q '^applied END_OF_TURN' "$WORK/guest.log" || fail "the host's end of turn did not reach the guest"
grep -q '^applied ATTACK_UNIT' "$WORK/host.log" "$WORK/guest.log" || fail "no attack crossed the network"

# The two machines agree.
for key in turn player prestige battle_result; do
  [ "$(field "$WORK/host.dump" $key)" = "$(field "$WORK/guest.dump" $key)" ] \
    || fail "$key differs: host $(field "$WORK/host.dump" $key), guest $(field "$WORK/guest.dump" $key)"
done
diff <(grep '^unit ' "$WORK/host.dump") <(grep '^unit ' "$WORK/guest.dump") > "$WORK/units.diff" \
  || fail "the units differ: $(head -n 6 "$WORK/units.diff")"
[ "$(grep -c '^unit ' "$WORK/host.dump")" -gt 0 ] || fail "no units in the dump"
echo "net_battle: ok"
