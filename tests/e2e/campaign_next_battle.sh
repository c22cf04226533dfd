#!/usr/bin/env bash
# The sample campaign goes on past its first battle: the first battle is lost on time, the next
# one opens with the review of the forces carried over, where the player chooses a unit and buys
# it a strength point, leaves the review, and after the turn briefing deploys a unit in his
# deployment zone and starts the battle. The first run finds where the deployment zone lies on
# the screen; the second plays the same game and clicks there.
source "$(dirname "$0")/lib.bash" "$@"

PREFIX="key Escape
frames 5
click 420 555
frames 5
click 100 263
frames 3
click 270 556
frames 10
click 400 300
frames 10
click 400 300
frames 10"
# Each round ends player 0's turn, gives the computer's turn the passes it takes, and clicks the
# briefings and end screens away; rounds left over after the battle fall on the review, where
# these points hold no button.
for round in $(seq 1 30); do
  PREFIX="$PREFIX
click 774 449
frames 400
click 5 590
frames 10
click 5 590
frames 10"
done
# The review: the first row, a strength point more, then leave; the briefing's click opens the
# deployment.
PREFIX="$PREFIX
dump $WORK/review.txt
capture $WORK/review.bmp
click 378 92
frames 3
dump $WORK/chosen.txt
click 159 521
frames 3
dump $WORK/bought.txt
capture $WORK/bought.bmp
click 566 521
frames 10
dump $WORK/briefing.txt
click 5 590
frames 10
move 690 95
wait 200
move 641 80
wait 200
move 774 152
wait 200
dump $WORK/deploy.txt
capture $WORK/deploy.bmp"

run_script "$PREFIX
quit"
[ "$RC" -eq 0 ] || fail "exit code $RC: $(tail -5 "$WORK/stderr")"

review=$WORK/review.txt
[ "$(field "$review" mode)" = 25 ] || fail "no review before the next battle: $(head -1 "$review")"
grep -q "^campaign active=1 block=2 " "$review" || fail "not the next battle: $(grep '^campaign ' "$review")"
grep -q "^forces review=1 " "$review" || fail "the review flag is not set: $(grep '^forces ' "$review")"
count=$(grep -o "^forces review=1 count=[0-9]*" "$review" | grep -o "[0-9]*$")
[ "$count" -gt 0 ] || fail "no units carried over into the review"

chosen=$WORK/chosen.txt
unit=$(grep -o "^forces .* chosen=[0-9-]*" "$chosen" | grep -o "[0-9-]*$")
[ "$unit" -ge 0 ] || fail "the click on the first row chose no unit: $(grep '^forces ' "$chosen")"
# A strength point more costs prestige and adds to the unit, up to its experience level; a unit
# without experience keeps its strength and the prestige stays.
before=$(grep "^unit player=0 index=$unit " "$chosen" | grep -o "strength=[0-9]*" | cut -d= -f2)
after=$(grep "^unit player=0 index=$unit " "$WORK/bought.txt" | grep -o "strength=[0-9]*" | cut -d= -f2)
p0=$(field "$chosen" prestige | cut -d, -f1)
p1=$(field "$WORK/bought.txt" prestige | cut -d, -f1)
if [ "$after" -gt "$before" ]; then
  [ "$p1" -lt "$p0" ] || fail "a strength point came free: prestige $p0 -> $p1"
else
  [ "$p1" = "$p0" ] || fail "prestige paid for no strength: $p0 -> $p1"
fi

[ "$(field "$WORK/briefing.txt" mode)" = 14 ] || fail "leaving the review did not start the battle: $(head -1 "$WORK/briefing.txt")"
grep -q "^forces review=0 " "$WORK/briefing.txt" || fail "the review flag stayed set"
deploy=$WORK/deploy.txt
[ "$(field "$deploy" mode)" = 26 ] || fail "no deployment after the briefing: $(head -1 "$deploy")"
grep -q "^deploy panel=1 zone=1 " "$deploy" || fail "the deployment panel is not open: $(grep '^deploy ' "$deploy")"
at=$(grep -o "place_at=[0-9]*,[0-9]*" "$deploy" | cut -d= -f2)
hex=$(grep -o "place_hex=[0-9]*,[0-9]*" "$deploy" | cut -d= -f2)
[ -n "$at" ] || fail "no hex of the deployment zone in view: $(grep '^deploy ' "$deploy")"
waiting=$(grep -o "^deploy .* count=[0-9]*" "$deploy" | grep -o "[0-9]*$")
pick=$(grep -o "^deploy .* selection=[0-9-]*" "$deploy" | grep -o "[0-9-]*$")

# The same game again, now placing the chosen unit there and ending the deployment.
run_script "$PREFIX
move ${at%,*} ${at#*,}
frames 2
click ${at%,*} ${at#*,}
frames 5
dump $WORK/placed.txt
capture $WORK/placed.bmp
click 774 539
frames 10
dump $WORK/started.txt
capture $WORK/started.bmp
quit"
[ "$RC" -eq 0 ] || fail "second run: exit code $RC: $(tail -5 "$WORK/stderr")"
placed=$WORK/placed.txt
[ "$(field "$placed" mode)" = 26 ] || fail "the click left the deployment: $(head -1 "$placed")"
grep -q "^unit player=0 index=$pick .* x=${hex%,*} y=${hex#*,} .*status=2 " "$placed" ||
  fail "unit $pick was not placed on $hex: $(grep "^unit player=0 index=$pick " "$placed")"
left=$(grep -o "^deploy .* count=[0-9]*" "$placed" | grep -o "[0-9]*$")
[ "$left" -eq $((waiting - 1)) ] || fail "the list did not lose the placed unit: $waiting -> $left"
grep -q "^deploy .* last=$pick " "$placed" || fail "the placed unit is not the last placed: $(grep '^deploy ' "$placed")"

started=$WORK/started.txt
[ "$(field "$started" mode)" = 5 ] || fail "Done did not open the battle map: $(head -1 "$started")"
[ "$(field "$started" turn)" = 1 ] || fail "not the first turn: $(grep '^turn' "$started")"
[ "$(field "$started" unit)" = "$pick" ] || fail "the placed unit is not the active unit: $(grep '^turn' "$started")"
grep -q "^deploy panel=0 zone=0 " "$started" || fail "the deployment stayed open: $(grep '^deploy ' "$started")"
grep -q "^campaign active=1 block=2 " "$started" || fail "the campaign lost its place"
for image in review bought deploy placed started; do
  [ "$(head -c 2 "$WORK/$image.bmp")" = BM ] || fail "no capture $image"
done
[ -n "${KEEP_CAPTURES:-}" ] && cp "$WORK"/*.bmp "$KEEP_CAPTURES"/ 2>/dev/null || true
echo "campaign_next_battle: ok"
