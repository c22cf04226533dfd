#!/usr/bin/env bash
# The purchase screen as a player uses it: into the small battle, the purchase button of the main
# bar, the cheapest equipment row chosen and bought, the bought unit sold back and bought again,
# then the back button, which leads to deployment with a unit waiting. Prestige and units are
# read from dumps before and after each step.
source "$(dirname "$0")/lib.bash" "$@"

SCRIPT=""
add() { SCRIPT+="$1"$'\n'; }
STEP=0
DUMP=""
snapshot() {
  STEP=$((STEP + 1))
  DUMP="$WORK/step$STEP.txt"
  run_script "${SCRIPT}dump $DUMP
quit"
  [ "$RC" -eq 0 ] || fail "step $STEP: exit code $RC: $(tail -5 "$WORK/stderr")"
  [ -s "$DUMP" ] || fail "step $STEP: no dump"
}
press() { add "move $1 $2"; add "frames 2"; add "click $1 $2"; add "frames ${3:-5}"; }
prestige0() { field "$DUMP" prestige | cut -d, -f1; }
units0() { grep -c '^unit player=0 ' "$DUMP" || true; }
buy() { grep -o "\b$1=[^ ]*" <<< "$(grep '^buyscreen' "$DUMP")" | cut -d= -f2; }

add "key Escape"
add "frames 5"
press 382 555
snapshot
row=$(grep -o 'scenario index=[0-9]* file=ford.scn' "$DUMP" | grep -o 'index=[0-9]*' | cut -d= -f2)
[ -n "$row" ] && [ "$row" -lt 7 ] || fail "the small battle is not on the first page of the list"
press 150 $((263 + 33 * row)) 3
press 281 556 20
snapshot
for _ in 1 2 3 4; do
  mode=$(field "$DUMP" mode)
  [ "$mode" = 5 ] && break
  press 400 300 10
  snapshot
done
[ "$(field "$DUMP" mode)" = 5 ] || fail "the battle map did not open (mode $(field "$DUMP" mode))"
[ "$(field "$DUMP" player)" = 0 ] || fail "the first player is not to move"
P0=$(prestige0)
U0=$(units0)
echo "on the map: prestige $P0, $U0 units"

# The purchase button of the main bar.
press 774 161
add "capture $WORK/buy.bmp"
snapshot
[ "$(field "$DUMP" mode)" = 6 ] || fail "the purchase button did not open the purchase screen"
grep -q '^buyscreen' "$DUMP" || fail "no purchase screen line in the dump"
first=$(buy list | cut -d, -f1)
[ -n "$first" ] && [ "$first" != 0 ] || fail "nothing is listed to buy: $(grep '^buyscreen' "$DUMP")"
echo "purchase screen: $(grep '^buyscreen' "$DUMP")"

# Choose the cheapest of the listed rows (the list is dearest first), then buy.
last=-1
i=0
for e in $(buy list | tr ',' ' '); do
  [ "$e" != 0 ] && last=$i
  i=$((i + 1))
done
pick=$(buy list | cut -d, -f$((last + 1)))
press $((124 + 142 * (last / 5) + 58)) $((68 + 86 * (last % 5) + 27))
snapshot
[ "$(buy equip)" = "$pick" ] || fail "row $last did not choose equipment $pick: $(grep '^buyscreen' "$DUMP")"
price=$(buy price)
[ "$price" -gt 0 ] || fail "equipment $pick has no price"
[ "$price" -le "$P0" ] || fail "the test needs a unit the player can afford ($price > $P0)"
press 582 527
snapshot
[ "$(prestige0)" = $((P0 - price)) ] || fail "buying did not cost $price: prestige $(prestige0)"
[ "$(units0)" = $((U0 + 1)) ] || fail "buying did not add a unit"
[ "$(buy waiting)" = 1 ] || fail "the bought unit does not wait to be placed"
echo "bought $pick for $price: prestige $(prestige0)"

# Sell it back: its row, the sell button, yes.
press 690 95
snapshot
[ "$(buy unit)" != -1 ] || fail "the unit row did not choose the bought unit"
press 648 527
add "capture $WORK/sell.bmp"
snapshot
[ "$(field "$DUMP" mode)" = 28 ] || fail "the sell button asked nothing (mode $(field "$DUMP" mode))"
press 513 304 10
snapshot
[ "$(field "$DUMP" mode)" = 6 ] || fail "the answer did not lead back to the purchase screen"
[ "$(buy waiting)" = 0 ] && [ "$(units0)" = "$U0" ] || fail "selling did not remove the waiting unit"
[ "$(prestige0)" = "$P0" ] || fail "selling did not refund $price: prestige $(prestige0)"
echo "sold it back: prestige $(prestige0)"

# The same equipment again, as veterans with the Cav attachment: 13/10 of the price plus 80.
press $((124 + 142 * (last / 5) + 58)) $((68 + 86 * (last % 5) + 27))
press 485 510
press 140 516
snapshot
[ "$(buy grade)" = 1 ] || fail "the veteran button did not choose grade 1"
dearer=$((price * 13 / 10 + 80))
[ "$(buy price)" = "$dearer" ] || fail "a veteran unit with one attachment costs $(buy price), not $dearer"
[ "$dearer" -le "$P0" ] || fail "the test needs a veteran unit the player can afford ($dearer > $P0)"
press 582 527
add "capture $WORK/bought.bmp"
snapshot
[ "$(buy waiting)" = 1 ] || fail "the second purchase did not add a waiting unit"
[ "$(prestige0)" = $((P0 - dearer)) ] || fail "the second purchase did not cost $dearer"
grep -q "^unit player=0 .* status=1 flags=0x01" "$DUMP" || fail "no waiting unit carries the veteran grade"
echo "bought again: prestige $(prestige0)"
[ -z "${KEEP_CAPTURES:-}" ] || cp "$WORK"/*.bmp "$KEEP_CAPTURES"/

# Back: with a unit waiting, the deployment screen opens.
press 736 527 10
snapshot
[ "$(field "$DUMP" mode)" = 26 ] || fail "leaving with a bought unit did not open deployment (mode $(field "$DUMP" mode))"
echo "deployment opens after the purchase"
